#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modules/level/model/vo/LevelDataVO.h"

namespace qm {

// One world: its number, its name and its levels (a level's place in the list is its number).
struct WorldDataVO {
    std::uint32_t id = 0;
    std::string name;
    std::vector<std::shared_ptr<LevelDataVO>> levels;
};

}  // namespace qm
