#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "Profile.h"
#include "modules/level/model/vo/LevelDataVO.h"

namespace levels {

// What the solver finds on a level board.
struct LevelMetrics {
    bool storedSolved = false;  // the stored arrangement already reaches the finish
    bool solvable = false;
    bool gaveUp = false;         // the solver's work bound was reached
    int finishStep = -1;         // the shortest way: pieces from the start to the finish
    unsigned taps = 0;           // fewest quarter turns for it
    int firstTurnStep = -1;      // flow step of the first piece it turns
    int coins = 0;               // coin pipes on the board
    bool coinReachable = false;  // some winning arrangement fills every coin pipe
    int coinFinishStep = -1;
    unsigned coinTaps = 0;
    std::size_t nodes = 0;
};

LevelMetrics measure(const qm::LevelDataVO& level);

// The clock of a level: enough for three stars with the quick play of its profile (on the way
// that fills the coin pipe, where there is one, so that a perfect run is possible), but short
// enough that three stars ask for more than keeping ahead of the water.
unsigned totalTimeFor(const Profile& profile, const LevelMetrics& metrics);
// Whether the clock satisfies the time rules for these metrics.
bool timeFits(unsigned totalTime, const LevelMetrics& metrics);

struct GeneratedLevel {
    std::shared_ptr<qm::LevelDataVO> level;  // null when no board met the profile
    LevelMetrics metrics;
    int attempts = 0;
};

// Makes a board for the profile from the seed: the way from the start to the finish first,
// then the T-crosses, coin pipe, four-ways, traps and locks on and beside it, then pieces in the
// free cells; the way's pieces are stored turned. Boards that the solver finds too easy, too
// hard or unfair are dropped and the next one is tried.
GeneratedLevel generateLevel(const Profile& profile, std::uint64_t seed);

}  // namespace levels
