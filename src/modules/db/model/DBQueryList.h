#pragma once

namespace qm {

// Every statement the save store runs; values only ever travel as named parameters.
class DBQueryList {
  public:
    DBQueryList() = delete;

    static constexpr const char* CREATE_APPLICATION_TABLE =
        "CREATE TABLE IF NOT EXISTS application ("
        "id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "
        "applicationData BLOB, "
        "version TEXT NOT NULL, "
        "firstOpenDate TEXT NOT NULL DEFAULT '0', "
        "cloud BLOB, "
        "ppaEvent BLOB, "
        "gamestate BLOB)";
    static constexpr const char* DROP_APPLICATION_TABLE = "DROP TABLE IF EXISTS application";
    static constexpr const char* UPDATE_GAME_STATE =
        "UPDATE application SET gamestate = @gamestate WHERE id = 1";
    static constexpr const char* GET_GAME_STATE = "SELECT gamestate FROM application WHERE id = 1";
    // Row 1 is named: in a table that already holds other rows an implicit id would not be 1,
    // and every later save (which updates row 1) would change nothing.
    static constexpr const char* INSERT_APPLICATION_DATA =
        "INSERT INTO application (id, version, gamestate) VALUES (1, @version, @gamestate)";
    static constexpr const char* COUNT_ROWS = "SELECT COUNT(*) FROM application";
};

}  // namespace qm
