#pragma once

#include <array>

namespace qm {

// Four flags by real side (index = a Directions code): water standing, filling, visited...
using FilledFlags = std::array<bool, 4>;

// Sides of a board cell. A piece's own (local) sides turn into the cell's (real) sides through
// its rotation, counted in clockwise quarter turns.
class Directions {
  public:
    Directions() = delete;

    static constexpr int LEFT = 0;
    static constexpr int RIGHT = 1;
    static constexpr int UP = 2;
    static constexpr int DOWN = 3;

    // The turning order: one clockwise quarter turn moves a side one place back in this list.
    static constexpr std::array<int, 4> TURNING_ORDER{UP, LEFT, DOWN, RIGHT};

    static constexpr bool isSide(int side) { return side >= 0 && side < 4; }

    // 0 <-> 1, 2 <-> 3; anything else is returned as it is.
    static constexpr int opposite(int side) {
        if (!isSide(side)) return side;
        return side ^ 1;
    }

    // Place of a side in the turning order, -1 for a value that is no side.
    static constexpr int turningIndex(int side) {
        for (int i = 0; i < 4; ++i)
            if (TURNING_ORDER[i] == side) return i;
        return -1;
    }

    static constexpr int realToLocal(int realSide, unsigned rotation) {
        int p = turningIndex(realSide);
        if (p < 0) return realSide;
        return TURNING_ORDER[(p + static_cast<int>(rotation % 4)) % 4];
    }

    static constexpr int localToReal(int localSide, unsigned rotation) {
        int q = turningIndex(localSide);
        if (q < 0) return localSide;
        return TURNING_ORDER[(q - static_cast<int>(rotation % 4) + 4) % 4];
    }

    // Row and column steps to the neighbour cell on a side (row 0 is the top row).
    static constexpr int rowStep(int side) { return side == UP ? -1 : (side == DOWN ? 1 : 0); }
    static constexpr int columnStep(int side) { return side == LEFT ? -1 : (side == RIGHT ? 1 : 0); }
};

}  // namespace qm
