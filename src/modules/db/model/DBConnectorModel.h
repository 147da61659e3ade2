#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "modules/db/model/DBConnectorModelDataVO.h"
#include "modules/db/model/GameStateSerializer.h"
#include "modules/db/model/SaveFailure.h"
#include "modules/db/model/vo/GameStateDataVO.h"
#include "platform/serial/AmfClassRegistry.h"

namespace qm {

// The save file: one SQLite database whose row 1 holds the whole game state. Opened on
// creation and kept open for the run.
//
// Nothing here loses a player's progress quietly: a file that is not a database, or a row 1
// that does not read back, is copied aside (and logged) before anything is written over it;
// when that copy cannot be made, saving stays off for the run rather than destroy the only copy.
// A file that can be read but not written (read-only storage, a full disk) is read all the same,
// and every save tries to open it for writing again.
class DBConnectorModel {
  public:
    // The save file in the storage folder.
    DBConnectorModel();
    explicit DBConnectorModel(std::filesystem::path dbFile);
    ~DBConnectorModel();
    DBConnectorModel(const DBConnectorModel&) = delete;
    DBConnectorModel& operator=(const DBConnectorModel&) = delete;

    // Registers the aliases, opens (or creates) the file and makes sure row 1 exists.
    void init();

    // The record of row 1; defaults (after keeping a copy of what was there) when it does not
    // read back as a game state. Never null.
    std::shared_ptr<GameStateDataVO> getGameState();
    // Writes the record into row 1 in one transaction. False, with a log line, when the save
    // did not reach the file. Inside a group the record waits for the group's end.
    bool updateGameState(const GameStateDataVO& gameState);

    // Saves asked for between beginGroup() and its endGroup() reach the file once, at the end,
    // in one commit: what the player pays and what it buys are on file together or not at all.
    // Groups nest; the outermost end writes. False when that write failed.
    void beginGroup();
    bool endGroup();

    bool checkGameStateExist();
    bool insertApplicationData();

    // Present for completeness; the game never calls them.
    void dropDatabase();
    void disconnect();
    bool validateDb(const std::filesystem::path& db);

    const DBConnectorModelDataVO& proxyData() const { return _proxyData; }
    const plat::AmfClassRegistry& classRegistry() const { return _registry; }
    const GameStateSerializer& serializer() const { return _serializer; }

    // Saves reach the file (false after a failed open, or while a damaged record could not be
    // copied aside).
    bool canSave() const { return _saveRefusal.empty(); }
    // Why the last save failed (None after one that reached the file).
    SaveFailure lastFailure() const { return _lastFailure; }
    // The file is open for reading only: the storage cannot be written now.
    bool readOnly() const { return _readOnly; }
    // Row 1 has been read this run (the load has begun).
    bool gameStateRead() const { return _gameStateRead; }
    // Copies of damaged data made during this run, oldest first.
    const std::vector<std::filesystem::path>& keptCopies() const { return _keptCopies; }
    // The size of the last record written.
    std::size_t lastSaveBytes() const { return _lastSaveBytes; }

    // The application version written into row 1 at its creation.
    static std::string applicationVersion();

  private:
    bool open();
    // The file cannot be opened for writing (for that cause): it is read for the run's state, and
    // saves retry.
    bool openForReading(const std::string& reason, SaveFailure cause);
    // The cause of the connection's last failure.
    SaveFailure failureOf(const SqlConnection& db) const;
    // Storage that may take writes again later (a full disk, a read-only folder).
    static bool unwritable(SaveFailure cause);
    bool prepareStatements();
    void dropStatements();
    // Moves an unusable file (and its journal files) aside; true when the name is free again.
    bool moveDamagedFileAside(const std::string& reason);
    // The open file turned out damaged: it goes aside and a new, empty one takes its place.
    bool replaceDamagedFile(const std::string& reason);
    // One transaction that leaves row 1 holding the bytes.
    bool writeRowOne(std::span<const std::uint8_t> bytes, std::string& reason, bool& damaged);
    // A free name beside the save file for a copy of damaged data.
    std::filesystem::path copyPath(const std::string& extension) const;
    bool keepDamagedBytes(const std::vector<std::uint8_t>& bytes, const std::string& reason);
    void refuseSaves(std::string reason);

    plat::AmfClassRegistry _registry;
    GameStateSerializer _serializer{_registry};
    DBConnectorModelDataVO _proxyData;
    std::filesystem::path _file;
    std::unique_ptr<SqlStatement> _update;
    std::unique_ptr<SqlStatement> _select;
    std::unique_ptr<SqlStatement> _begin;
    std::unique_ptr<SqlStatement> _commit;
    std::unique_ptr<SqlStatement> _rollback;
    std::string _saveRefusal;
    std::vector<std::filesystem::path> _keptCopies;
    std::size_t _lastSaveBytes = 0;
    SaveFailure _lastFailure = SaveFailure::None;
    bool _readOnly = false;
    SaveFailure _unwritableCause = SaveFailure::None;
    bool _gameStateRead = false;
    int _groupDepth = 0;
    // The last record asked for in the open group: it holds the live records, so the group's
    // end writes the state of that moment.
    std::optional<GameStateDataVO> _groupedSave;
};

}  // namespace qm
