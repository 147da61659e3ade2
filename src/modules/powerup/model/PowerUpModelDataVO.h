#pragma once

#include <memory>
#include <vector>

#include "modules/powerup/model/PowerUpDataVO.h"

namespace qm {

// The saved stock; an empty list means the starting stock has not been created yet.
struct PowerUpModelDataVO {
    std::vector<std::shared_ptr<PowerUpDataVO>> powerUpVector;
};

}  // namespace qm
