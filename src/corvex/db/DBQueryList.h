#pragma once

#include <string>

namespace qm::corvex {

// The statements of the library's save store.
class DBQueryList {
  public:
    static inline const std::string CREATE_APPLICATION_TABLE =
        "CREATE TABLE IF NOT EXISTS application (id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "
        "applicationData "
        "BLOB, version TEXT NOT NULL, firstOpenDate TEXT NOT NULL DEFAULT \"0\", cloud BLOB, ppaEvent BLOB, "
        "gamestate BLOB)";
    static inline const std::string DROP_APPLICATION_TABLE = "DROP TABLE IF EXISTS application";
    static inline const std::string UPDATE_GAME_STATE =
        "UPDATE application SET gamestate = @gamestate WHERE id = 1";
    static inline const std::string GET_GAME_STATE = "SELECT gamestate FROM application where id = 1";
    static inline const std::string INSERT_APPLICATION_DATA =
        "INSERT INTO application (version, gamestate) VALUES (@version, @gamestate)";
    // Row 1 itself, so that a store whose row 1 went missing never gains a row per start.
    static inline const std::string INSERT_ROW_ONE =
        "INSERT OR IGNORE INTO application (id, version, gamestate) VALUES (1, @version, @gamestate)";
};

}  // namespace qm::corvex
