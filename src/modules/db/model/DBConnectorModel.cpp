#include "modules/db/model/DBConnectorModel.h"

#include <cerrno>
#include <ctime>
#include <system_error>

#include "GameConfig.h"
#include "Version.h"
#include "modules/db/model/CustomClassRegisterer.h"
#include "modules/db/model/DBQueryList.h"
#include "platform/core/Log.h"
#include "platform/io/FileIO.h"
#include "platform/io/Folders.h"

namespace fs = std::filesystem;

namespace qm {

namespace {

void log(const std::string& text) {
    plat::Log::line("Save file: " + text);
}

std::string stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

}  // namespace

DBConnectorModel::DBConnectorModel() : DBConnectorModel(plat::Folders::inStorage(GameConfig::DB_NAME)) {}

DBConnectorModel::DBConnectorModel(fs::path dbFile) : _file(std::move(dbFile)) {
    init();
}

DBConnectorModel::~DBConnectorModel() {
    // Statements go before their connection.
    dropStatements();
}

void DBConnectorModel::dropStatements() {
    _update.reset();
    _select.reset();
    _begin.reset();
    _commit.reset();
    _rollback.reset();
}

std::string DBConnectorModel::applicationVersion() {
    return Version::GET();
}

void DBConnectorModel::init() {
    _registry = plat::AmfClassRegistry();
    CustomClassRegisterer().registerAll(_registry);
    _saveRefusal.clear();
    if (!open()) return;
    if (!checkGameStateExist()) insertApplicationData();
}

bool DBConnectorModel::open() {
    dropStatements();
    _readOnly = false;
    _proxyData.connection = std::make_shared<SqlConnection>();
    _proxyData.dbFile = _file;
    SqlConnection& db = *_proxyData.connection;

    // A file that is not a database (or a foreign table) is moved aside once and a new file made.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!db.open(_file, true)) {
            if (const SaveFailure cause = failureOf(db); unwritable(cause))
                return openForReading(db.lastError(), cause);
            plat::Log::line("error database connection");
            refuseSaves("cannot open " + _file.string() + ": " + db.lastError());
            return false;
        }
        if (db.isReadOnly()) {
            // The system lets SQLite read the file only (it opens it so without saying).
            db.close();
            return openForReading("the file is read-only", SaveFailure::ReadOnly);
        }
        // WAL: a commit appends to the log and never rewrites pages in place, so a kill at any
        // moment leaves the last committed state. FULL: each commit is on the disk when the
        // save returns, not only in the system's cache.
        bool ready = db.exec("PRAGMA busy_timeout = 2000");
        if (ready && !db.exec("PRAGMA journal_mode = WAL") && !db.lastErrorMeansDamagedFile() &&
            !db.lastErrorMeansReadOnly())
            log("no write-ahead log (" + db.lastError() + "); using the rollback journal");
        ready = ready && !db.lastErrorMeansDamagedFile() && db.exec("PRAGMA synchronous = FULL") &&
                db.exec(DBQueryList::CREATE_APPLICATION_TABLE);
        // A table of that name without our columns: someone else's file.
        bool foreign = false;
        if (ready && !prepareStatements()) {
            ready = false;
            foreign = true;
        }
        if (ready) return true;
        const std::string reason = db.lastError();
        // Nothing is moved aside from storage that cannot be written: the file is only read.
        const SaveFailure cause = failureOf(db);
        const bool damaged = !unwritable(cause) && (foreign || db.lastErrorMeansDamagedFile());
        dropStatements();
        db.close();
        if (unwritable(cause)) return openForReading(reason, cause);
        if (!damaged || attempt > 0 || !moveDamagedFileAside(reason)) {
            plat::Log::line("error database connection");
            refuseSaves("cannot use " + _file.string() + ": " + reason);
            return false;
        }
    }
    return false;
}

bool DBConnectorModel::openForReading(const std::string& reason, SaveFailure cause) {
    _readOnly = true;
    _unwritableCause = cause;
    SqlConnection& db = *_proxyData.connection;
    std::error_code ec;
    if (!fs::exists(_file, ec)) {
        if (!_gameStateRead)
            log("the storage folder cannot be written (" + reason +
                ") and holds no save; the game starts from the beginning, and every save tries again");
        return false;
    }
    // What can be read is the player's progress: it is shown, and the defaults never replace it.
    if (!db.openForReading(_file) || !prepareStatements()) {
        log("cannot write " + _file.string() + " (" + reason + ") nor read it (" + db.lastError() + ")");
        refuseSaves("the save file can be neither written nor read");
        dropStatements();
        db.close();
        return false;
    }
    // Said once, at the start; a save that finds it so again says only that it failed.
    if (!_gameStateRead)
        log(_file.string() + " cannot be written (" + reason + "); it is read, and every save tries again");
    return true;
}

bool DBConnectorModel::unwritable(SaveFailure cause) {
    return cause == SaveFailure::ReadOnly || cause == SaveFailure::DiskFull;
}

SaveFailure DBConnectorModel::failureOf(const SqlConnection& db) const {
    if (db.lastErrorMeansFull()) return SaveFailure::DiskFull;
    if (db.lastErrorMeansReadOnly()) return SaveFailure::ReadOnly;
    // The engine says "unable to open" or "disk I/O error" for a folder it cannot write in.
    switch (plat::FileIO::creationErrorIn(_file.parent_path())) {
        case 0:
            return SaveFailure::Other;
        case ENOSPC:
        case EDQUOT:
            return SaveFailure::DiskFull;
        case EROFS:
        case EACCES:
        case EPERM:
        case ENOENT:  // a folder that could not be made
        case ENOTDIR:
            return SaveFailure::ReadOnly;
        default:
            return SaveFailure::Other;
    }
}

bool DBConnectorModel::prepareStatements() {
    SqlConnection& db = *_proxyData.connection;
    _update = db.prepare(DBQueryList::UPDATE_GAME_STATE);
    _select = db.prepare(DBQueryList::GET_GAME_STATE);
    _begin = db.prepare("BEGIN IMMEDIATE");
    _commit = db.prepare("COMMIT");
    _rollback = db.prepare("ROLLBACK");
    // The insert is prepared too, so a table without the columns shows now, not at a later save.
    const bool insertPrepares = db.prepare(DBQueryList::INSERT_APPLICATION_DATA) != nullptr;
    if (_update && _select && _begin && _commit && _rollback && insertPrepares) return true;
    _update.reset();
    return false;
}

fs::path DBConnectorModel::copyPath(const std::string& extension) const {
    const std::string base = _file.filename().string() + ".damaged-" + stamp();
    std::error_code ec;
    for (int n = 1;; ++n) {
        fs::path candidate =
            _file.parent_path() / (base + (n > 1 ? "-" + std::to_string(n) : "") + extension);
        if (!fs::exists(candidate, ec)) return candidate;
    }
}

bool DBConnectorModel::moveDamagedFileAside(const std::string& reason) {
    const fs::path aside = copyPath("");
    std::error_code ec;
    fs::rename(_file, aside, ec);
    if (ec) {
        log("cannot move the unreadable file " + _file.string() + " aside: " + ec.message());
        return false;
    }
    for (const char* journal : {"-wal", "-journal"}) {
        fs::path from = _file;
        from += journal;
        if (!fs::exists(from, ec)) continue;
        fs::path to = aside;
        to += journal;
        fs::rename(from, to, ec);
    }
    fs::path index = _file;
    index += "-shm";
    fs::remove(index, ec);
    _keptCopies.push_back(aside);
    log(_file.string() + " is not a usable database (" + reason + "); kept it as " + aside.string() +
        " and started a new one");
    return true;
}

bool DBConnectorModel::keepDamagedBytes(const std::vector<std::uint8_t>& bytes, const std::string& reason) {
    const fs::path copy = copyPath(".amf");
    std::string error;
    if (!plat::FileIO::writeFileAtomic(copy, bytes, error)) {
        refuseSaves("the damaged game state could not be kept (" + error + ")");
        log("row 1 does not read back (" + reason + ") and cannot be copied aside: " + error +
            "; saving is off for this run so the stored bytes stay");
        return false;
    }
    _keptCopies.push_back(copy);
    log("row 1 does not read back (" + reason + "); kept its " + std::to_string(bytes.size()) + " bytes as " +
        copy.string());
    return true;
}

bool DBConnectorModel::replaceDamagedFile(const std::string& reason) {
    dropStatements();
    _proxyData.connection->close();
    if (!moveDamagedFileAside(reason)) {
        refuseSaves("the damaged file " + _file.string() + " could not be kept aside");
        return false;
    }
    return open();
}

void DBConnectorModel::refuseSaves(std::string reason) {
    if (_saveRefusal.empty()) _saveRefusal = std::move(reason);
}

bool DBConnectorModel::checkGameStateExist() {
    if (!_select) return false;
    _select->reset();
    // A row that cannot be read is not missing: writing a new one would fail or replace it, and
    // reading it reports the damage.
    const bool present = _select->nextRow() || _select->failed();
    _select->reset();
    return present;
}

bool DBConnectorModel::insertApplicationData() {
    auto& db = _proxyData.connection;
    if (!db || !db->isOpen()) return false;
    if (auto count = db->prepare(DBQueryList::COUNT_ROWS);
        count && count->nextRow() && count->columnInt(0) > 0)
        log("the table holds " + std::to_string(count->columnInt(0)) + " rows but no row 1; writing row 1");
    auto encoded = _serializer.encode(GameStateDataVO());
    auto insert = db->prepare(DBQueryList::INSERT_APPLICATION_DATA);
    const bool ok = encoded.ok() && insert && insert->bindText("@version", applicationVersion()) &&
                    insert->bindBlob("@gamestate", encoded.bytes) && insert->run();
    if (!ok) log("cannot write row 1: " + (encoded.ok() ? db->lastError() : encoded.error->describe()));
    return ok;
}

std::shared_ptr<GameStateDataVO> DBConnectorModel::getGameState() {
    _gameStateRead = true;
    if (!_select) return std::make_shared<GameStateDataVO>();
    _select->reset();
    if (!_select->nextRow()) {
        if (!_select->failed()) {
            log("there is no row 1; starting from defaults");
            _select->reset();
            return std::make_shared<GameStateDataVO>();
        }
        const std::string reason = _proxyData.connection->lastError();
        const bool damaged = _proxyData.connection->lastErrorMeansDamagedFile();
        _select->reset();
        log("cannot read row 1: " + reason);
        // The defaults must not be written over what could not be read: a damaged file goes
        // aside for a new one, and anything else leaves the file alone for this run.
        if (damaged && replaceDamagedFile(reason))
            insertApplicationData();
        else
            refuseSaves("row 1 could not be read (" + reason + ")");
        return std::make_shared<GameStateDataVO>();
    }
    if (_select->columnIsNull(0)) {
        _select->reset();
        // Nothing to keep: the record is simply not there.
        log("row 1 holds no game state; starting from defaults");
        return std::make_shared<GameStateDataVO>();
    }
    const std::vector<std::uint8_t> bytes = _select->columnBlob(0);
    _select->reset();
    GameStateSerializer::ReadResult read = _serializer.decode(bytes);
    if (!read.clean())
        keepDamagedBytes(bytes, read.summary());
    else if (read.trailingBytes > 0)
        log("row 1: " + std::to_string(read.trailingBytes) + " bytes followed the game state (of " +
            std::to_string(bytes.size()) + "); the game goes on with the state, the next save leaves them out");
    return read.state;
}

bool DBConnectorModel::updateGameState(const GameStateDataVO& gameState) {
    if (_groupDepth > 0) {
        _groupedSave = gameState;
        return true;
    }
    if (!canSave()) {
        _lastFailure = SaveFailure::Off;
        log("save refused: " + _saveRefusal);
        return false;
    }
    // Storage that could not be written may be writable again.
    if (_readOnly && !(open() && !_readOnly)) {
        _lastFailure = canSave() ? _unwritableCause : SaveFailure::Off;
        log("save failed: " + _file.string() + " cannot be written");
        return false;
    }
    auto encoded = _serializer.encode(gameState);
    if (!encoded.ok()) {
        _lastFailure = SaveFailure::Other;
        log("save failed: the game state does not encode: " + encoded.error->describe());
        return false;
    }
    std::string reason;
    bool damaged = false;
    bool ok = writeRowOne(encoded.bytes, reason, damaged);
    // The state is whole in memory: when the file proves damaged it goes aside and the save
    // goes into a new one.
    if (!ok && damaged && replaceDamagedFile(reason)) ok = writeRowOne(encoded.bytes, reason, damaged);
    if (!ok) {
        log("save failed: " + reason);
        return false;
    }
    _lastSaveBytes = encoded.bytes.size();
    _lastFailure = SaveFailure::None;
    return true;
}

void DBConnectorModel::beginGroup() {
    ++_groupDepth;
}

bool DBConnectorModel::endGroup() {
    if (_groupDepth == 0) return true;
    if (--_groupDepth > 0 || !_groupedSave) return true;
    const GameStateDataVO state = std::move(*_groupedSave);
    _groupedSave.reset();
    return updateGameState(state);
}

bool DBConnectorModel::writeRowOne(std::span<const std::uint8_t> bytes, std::string& reason, bool& damaged) {
    SqlConnection& db = *_proxyData.connection;
    if (!db.isOpen()) {
        reason = "the database is closed";
        _lastFailure = SaveFailure::Other;
        return false;
    }
    if (!_begin->run()) {
        reason = db.lastError();
        damaged = db.lastErrorMeansDamagedFile();
        _lastFailure = failureOf(db);
        return false;
    }
    bool ok = _update->bindBlob("@gamestate", bytes) && _update->run();
    if (ok && db.changes() != 1) {
        // Row 1 went away under us: write it again rather than save into nothing.
        log("row 1 is missing; writing it again");
        auto insert = db.prepare(DBQueryList::INSERT_APPLICATION_DATA);
        ok = insert && insert->bindText("@version", applicationVersion()) &&
             insert->bindBlob("@gamestate", bytes) && insert->run() && db.changes() == 1;
    }
    _update->reset();
    if (ok) ok = _commit->run();
    if (!ok) {
        reason = db.lastError();
        damaged = db.lastErrorMeansDamagedFile();
        _lastFailure = failureOf(db);
        _rollback->run();
    }
    return ok;
}

void DBConnectorModel::dropDatabase() {
    if (_proxyData.connection && !_proxyData.connection->exec(DBQueryList::DROP_APPLICATION_TABLE))
        log("cannot drop the table: " + _proxyData.connection->lastError());
}

void DBConnectorModel::disconnect() {
    dropStatements();
    _proxyData.dbFile.clear();
    if (_proxyData.connection) _proxyData.connection->close();
    _proxyData.connection.reset();
    refuseSaves("the database was disconnected");
}

bool DBConnectorModel::validateDb(const fs::path& db) {
    SqlConnection probe;
    if (!probe.open(db, false)) {
        plat::Log::line("Cannot find database");
        return false;
    }
    probe.close();
    return true;
}

}  // namespace qm
