#pragma once

#include <cstdint>

namespace qm {

// The unlock-world popup's record: the world to open and its price.
struct PopupUnlockWorldDataVO {
    std::uint32_t unlockStarAmount = 0;  // stars the gate asks for
    std::uint32_t worldId = 0;           // 0-based world to open
    std::uint32_t coinAmount = 0;        // price in coins
};

}  // namespace qm
