#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace qm {

class SqlStatement;

// One SQLite connection. Every call is synchronous; failures come back as false with the
// engine's message in lastError(), never as an exception.
class SqlConnection {
  public:
    SqlConnection() = default;
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    // Create mode makes a missing file; read-only mode never writes to it.
    bool open(const std::filesystem::path& file, bool create);
    // Reads a file that cannot be written, in a folder that may not be writable either: read-only,
    // else (a write-ahead-log file whose index cannot be made there) as an unchanging file.
    bool openForReading(const std::filesystem::path& file);
    void close();
    bool isOpen() const { return _db != nullptr; }

    // Statements without parameters or results (pragmas, table creation).
    bool exec(std::string_view sql);
    // Null with lastError() set when the text does not prepare.
    std::unique_ptr<SqlStatement> prepare(std::string_view sql);

    // Rows changed by the last insert, update or delete.
    int changes() const;
    const std::string& lastError() const { return _error; }
    // The primary result code of the last failure (SQLITE_NOTADB, SQLITE_CORRUPT...).
    int lastCode() const { return _code; }
    // The file cannot be used as a database at all.
    bool lastErrorMeansDamagedFile() const;
    // "database or disk is full".
    bool lastErrorMeansFull() const;
    // The file (or the connection) cannot be written.
    bool lastErrorMeansReadOnly() const;
    // The connection can only read (SQLite opens a file the system will not let it write
    // read-only, even when asked for writing).
    bool isReadOnly() const;

  private:
    friend class SqlStatement;
    void fail(int code, std::string_view what);
    // sqlite3_open_v2 with the flags; false with the engine's message.
    bool openName(const std::string& name, int flags);

    sqlite3* _db = nullptr;
    std::string _error;
    int _code = 0;
};

// A prepared statement with named parameters ("@name"). Reusable: run() resets it first.
class SqlStatement {
  public:
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    bool bindText(std::string_view name, std::string_view value);
    // The bytes are copied by SQLite, so the caller may free them after the call.
    bool bindBlob(std::string_view name, std::span<const std::uint8_t> value);

    // Runs to completion (statements without results).
    bool run();
    // Steps once: true with a row, false at the end or on failure (then failed() is true).
    bool nextRow();
    bool failed() const { return _failed; }

    bool columnIsNull(int column) const;
    std::vector<std::uint8_t> columnBlob(int column) const;
    std::string columnText(int column) const;
    std::int64_t columnInt(int column) const;

    // Back to the start with the parameters cleared.
    void reset();

  private:
    friend class SqlConnection;
    SqlStatement(SqlConnection& connection, sqlite3_stmt* statement)
        : _connection(connection), _statement(statement) {}
    int parameterIndex(std::string_view name);

    SqlConnection& _connection;
    sqlite3_stmt* _statement;
    bool _failed = false;
    bool _started = false;
};

}  // namespace qm
