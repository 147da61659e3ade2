#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "modules/level/model/vo/WorldDataVO.h"
#include "screens/levelselect/model/LevelSelectDataVO.h"

namespace qm {

// Every world, level board and the world map's path; saved whole with the game state.
struct WorldModelDataVO {
    double version = 0;  // 0: the level file has not been taken over yet
    std::int32_t tileId = 0;
    std::shared_ptr<LevelSelectDataVO> levelSelect;
    std::vector<std::shared_ptr<WorldDataVO>> allWorlds;
};

}  // namespace qm
