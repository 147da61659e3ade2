#pragma once

#include <cstdint>
#include <string>

namespace qm {

// One kind of power-up in the player's stock.
struct PowerUpDataVO {
    std::int32_t type = 0;
    std::string name;
    std::int32_t count = 0;
    std::string iconTextureName = "4way";
    std::string description;
};

}  // namespace qm
