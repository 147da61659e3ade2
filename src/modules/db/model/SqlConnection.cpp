#include "modules/db/model/SqlConnection.h"

#include <sqlite3.h>

#include "platform/io/FileIO.h"

namespace qm {

SqlConnection::~SqlConnection() {
    close();
}

bool SqlConnection::open(const std::filesystem::path& file, bool create) {
    close();
    // SQLite would open a pipe or a device too, and then wait on it or read it without end.
    if (std::string why; plat::FileIO::isOtherThanFile(file, why)) {
        _code = SQLITE_CANTOPEN;
        _error = why;
        return false;
    }
    return openName(file.string(),
                    create ? (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) : SQLITE_OPEN_READONLY);
}

bool SqlConnection::openName(const std::string& name, int flags) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        _code = rc;
        _error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        return false;
    }
    _db = db;
    _error.clear();
    _code = SQLITE_OK;
    sqlite3_extended_result_codes(_db, 0);
    return true;
}

bool SqlConnection::openForReading(const std::filesystem::path& file) {
    if (!open(file, false)) return false;
    // A write-ahead-log file shows its trouble only at the first read.
    if (exec("SELECT count(*) FROM sqlite_master")) return true;
    close();
    // Nothing can change it while the folder cannot be written, and an unchanging file needs no
    // index beside it.
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x21 || c > 0x7e) {
            static const char* hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        } else {
            uri += static_cast<char>(c);
        }
    }
    uri += "?immutable=1";
    if (!openName(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI)) return false;
    if (exec("SELECT count(*) FROM sqlite_master")) return true;
    close();
    return false;
}

void SqlConnection::close() {
    if (!_db) return;
    sqlite3_close_v2(_db);
    _db = nullptr;
}

void SqlConnection::fail(int code, std::string_view what) {
    _code = code & 0xff;
    _error = std::string(what);
    if (_db) {
        _error += ": ";
        _error += sqlite3_errmsg(_db);
    }
}

bool SqlConnection::exec(std::string_view sql) {
    auto statement = prepare(sql);
    return statement && statement->run();
}

std::unique_ptr<SqlStatement> SqlConnection::prepare(std::string_view sql) {
    if (!_db) {
        _code = SQLITE_MISUSE;
        _error = "no open database";
        return nullptr;
    }
    _code = SQLITE_OK;
    _error.clear();
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v3(_db, sql.data(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (rc != SQLITE_OK || !statement) {
        fail(rc == SQLITE_OK ? SQLITE_MISUSE : rc, "cannot prepare \"" + std::string(sql) + "\"");
        sqlite3_finalize(statement);
        return nullptr;
    }
    return std::unique_ptr<SqlStatement>(new SqlStatement(*this, statement));
}

int SqlConnection::changes() const {
    return _db ? sqlite3_changes(_db) : 0;
}

bool SqlConnection::lastErrorMeansDamagedFile() const {
    return _code == SQLITE_NOTADB || _code == SQLITE_CORRUPT;
}

bool SqlConnection::lastErrorMeansFull() const {
    return _code == SQLITE_FULL;
}

bool SqlConnection::lastErrorMeansReadOnly() const {
    return _code == SQLITE_READONLY;
}

bool SqlConnection::isReadOnly() const {
    return _db && sqlite3_db_readonly(_db, "main") == 1;
}

SqlStatement::~SqlStatement() {
    sqlite3_finalize(_statement);
}

int SqlStatement::parameterIndex(std::string_view name) {
    const std::string key(name);
    const int index = sqlite3_bind_parameter_index(_statement, key.c_str());
    if (index == 0) _connection.fail(SQLITE_RANGE, "no parameter " + key);
    return index;
}

bool SqlStatement::bindText(std::string_view name, std::string_view value) {
    if (_started) reset();
    const int index = parameterIndex(name);
    if (index == 0) return false;
    const int rc =
        sqlite3_bind_text64(_statement, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK) _connection.fail(rc, "cannot bind " + std::string(name));
    return rc == SQLITE_OK;
}

bool SqlStatement::bindBlob(std::string_view name, std::span<const std::uint8_t> value) {
    if (_started) reset();
    const int index = parameterIndex(name);
    if (index == 0) return false;
    // An empty span still binds a zero-length blob, not NULL.
    static const std::uint8_t none = 0;
    const void* data = value.empty() ? &none : value.data();
    const int rc = sqlite3_bind_blob64(_statement, index, data, value.size(), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) _connection.fail(rc, "cannot bind " + std::string(name));
    return rc == SQLITE_OK;
}

bool SqlStatement::nextRow() {
    if (_failed) return false;
    _started = true;
    const int rc = sqlite3_step(_statement);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) {
        _failed = true;
        _connection.fail(rc, std::string("cannot run \"") + sqlite3_sql(_statement) + "\"");
    }
    return false;
}

bool SqlStatement::run() {
    // A statement run before (even one that failed) starts again; its bindings stay.
    if (_started) {
        sqlite3_reset(_statement);
        _failed = false;
        _started = false;
    }
    while (nextRow()) {
    }
    const bool ok = !_failed;
    // Leaves no statement active, so a later transaction or close is not held up.
    sqlite3_reset(_statement);
    return ok;
}

bool SqlStatement::columnIsNull(int column) const {
    return sqlite3_column_type(_statement, column) == SQLITE_NULL;
}

std::vector<std::uint8_t> SqlStatement::columnBlob(int column) const {
    const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(_statement, column));
    const int size = sqlite3_column_bytes(_statement, column);
    if (!data || size <= 0) return {};
    return std::vector<std::uint8_t>(data, data + size);
}

std::string SqlStatement::columnText(int column) const {
    const auto* text = sqlite3_column_text(_statement, column);
    const int size = sqlite3_column_bytes(_statement, column);
    if (!text || size <= 0) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

std::int64_t SqlStatement::columnInt(int column) const {
    return sqlite3_column_int64(_statement, column);
}

void SqlStatement::reset() {
    sqlite3_reset(_statement);
    sqlite3_clear_bindings(_statement);
    _failed = false;
    _started = false;
}

}  // namespace qm
