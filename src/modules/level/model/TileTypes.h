#pragma once

namespace qm {

// Tile type codes, as stored in the level file, the save game and the piece views.
class TileTypes {
  public:
    TileTypes() = delete;

    static constexpr unsigned PIPE_T_CROSS = 0;
    static constexpr unsigned PIPE_L = 1;
    static constexpr unsigned PIPE_STRAIGHT = 2;
    static constexpr unsigned PIPE_DEAD_END = 3;
    static constexpr unsigned PIPE_START = 4;
    static constexpr unsigned PIPE_FINISH = 5;
    static constexpr unsigned PIPE_DOUBLE_STRAIGHT = 6;
    static constexpr unsigned PIPE_DOUBLE_L = 7;
    static constexpr unsigned BLANK = 8;
    static constexpr unsigned PIPE_FOUR_WAY = 9;
    static constexpr unsigned PIPE_LEVEL = 10;
    static constexpr unsigned PIPE_WORLD_UNLOCK = 11;
    static constexpr unsigned PIPE_COINED = 12;

    static constexpr unsigned LAST_CODE = PIPE_COINED;

    static constexpr bool isKnown(long long code) { return code >= 0 && code <= LAST_CODE; }
    static constexpr bool isDouble(unsigned code) {
        return code == PIPE_DOUBLE_STRAIGHT || code == PIPE_DOUBLE_L;
    }
};

}  // namespace qm
