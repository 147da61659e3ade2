#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "modules/level/core/PathNode.h"
#include "modules/level/model/vo/LevelDataVO.h"

namespace qm {

// Finds a winning arrangement of a level board: quarter turns of the pieces a player may turn
// (not the start, finish, dead end or coin pipe, nor a locked piece) after which the flow graph
// reaches the finish. From then on the engine's quick finish fills every piece the water
// reaches, side branches included, so the run succeeds.
//
// The search follows the water from the start: each piece on the way takes one of the rotations
// that accept the water there, and a lower bound of the rest of the way (a breadth-first distance
// over the cells that could carry water) prunes it. Way lengths are tried shortest first, and
// among the arrangements of the shortest way the one with the fewest taps is kept. Pieces off the
// way keep their stored rotation. Every candidate is confirmed by the game's own flow graph,
// which also settles what the water does through the open sides of T-crosses and four-ways.
class BoardSolver {
  public:
    struct Options {
        // Cells (row, column) the water must reach as well, such as a coin pipe.
        std::vector<std::pair<int, int>> mustReach;
        // Bound on the work, so that a hand-edited board cannot hang a check.
        std::size_t nodeLimit = 4'000'000;
    };

    struct Turn {
        int row = 0;
        int column = 0;
        unsigned taps = 0;  // quarter turns from the stored rotation
        int step = 0;       // flow step at which the water reaches the piece
    };

    struct Solution {
        bool found = false;
        bool gaveUp = false;              // the work bound was reached first
        std::vector<unsigned> rotations;  // the whole board, row-major
        int finishStep = -1;              // flow step at which the water reaches the finish
        unsigned taps = 0;                // total quarter turns
        std::vector<Turn> turns;          // pieces to turn, in flow order
        std::size_t nodes = 0;            // search positions visited
    };

    // The flow graph's connection rules of a tile code (null for codes that carry no water).
    static const PathNode::ConnectionRules* rulesFor(unsigned type);
    // Whether a tap turns the piece during play; these are also the pieces that pass water on.
    static bool turnsInPlay(unsigned type, bool isLocked);
    // Whether the flow graph reaches the finish with the rotations given (row-major), or with the
    // stored ones.
    static bool reachesFinish(const LevelDataVO& level, const std::vector<unsigned>& rotations);
    static bool reachesFinish(const LevelDataVO& level);

    static Solution solve(const LevelDataVO& level, const Options& options);
    static Solution solve(const LevelDataVO& level) { return solve(level, Options{}); }
};

}  // namespace qm
