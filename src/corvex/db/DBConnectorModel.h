#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "corvex/db/DBConnectorModelDataVO.h"
#include "corvex/db/GameStateDataVO.h"
#include "platform/serial/AmfClassRegistry.h"

namespace qm::corvex {

// The library's own save store: one SQLite file ("corvex.db" in the storage folder) whose row 1
// keeps a serialised game-state record. Nothing in the game starts it.
class DBConnectorModel {
  public:
    static inline const std::string VERSION = "2.0.6";

    static DBConnectorModel& instance();
    DBConnectorModel() = default;
    // A store on another file (tests).
    explicit DBConnectorModel(std::filesystem::path file);
    ~DBConnectorModel();
    DBConnectorModel(const DBConnectorModel&) = delete;
    DBConnectorModel& operator=(const DBConnectorModel&) = delete;

    // Registers the aliases, opens the file (creating it and its table) and makes sure row 1
    // holds a game state. Never adds a row beside row 1.
    void init();
    void disconnect();
    // Whether the file opens as a database (read-only, never created).
    bool validateDb(const std::filesystem::path& db);
    // Makes sure row 1 exists and holds a game state: an empty record when it had none.
    bool insertApplicationData();
    bool checkGameStateExist();
    // Row 1's record; an empty record when nothing (or nothing readable) is stored.
    GameStateDataVO getGameState();
    bool updateGameState(const GameStateDataVO& gameState);
    bool dropDatabase();

    const DBConnectorModelDataVO& proxyData() const { return _proxyData; }
    const plat::AmfClassRegistry& classRegistry() const { return _registry; }
    // The number of rows in the table (tests).
    int rowCount();

    static void resetForTests();

  private:
    std::filesystem::path file() const;
    // Runs an insert or update that binds the record (and the version where it names one).
    bool write(const std::string& sql, const GameStateDataVO& gameState);
    // Row 1's stored bytes; none without row 1 or without a game state in it.
    std::optional<std::vector<std::uint8_t>> storedState();

    std::optional<std::filesystem::path> _file;
    DBConnectorModelDataVO _proxyData;
    plat::AmfClassRegistry _registry;
};

}  // namespace qm::corvex
