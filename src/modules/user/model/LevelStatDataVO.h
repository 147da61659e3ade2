#pragma once

#include <cstdint>

namespace qm {

// One level's best results.
struct LevelStatDataVO {
    bool isFinished = false;
    bool isRewardUsed = false;
    bool isPerfect = false;
    std::int32_t starCount = 0;
    std::int32_t highScore = 0;
};

}  // namespace qm
