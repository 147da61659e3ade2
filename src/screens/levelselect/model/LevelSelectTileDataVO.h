#pragma once

#include <cstdint>
#include <map>

#include "modules/level/model/vo/TileDataVO.h"

namespace qm {

// One pipe of the world map's path; rowIndex counts map rows from the bottom.
struct LevelSelectTileDataVO : TileDataVO {
    std::int32_t index1 = 0;
    std::int32_t index2 = 0;
    std::int32_t direction1 = 0;
    std::int32_t direction2 = 0;
    std::int32_t worldId = 0;
    std::int32_t levelId = 0;
    std::int32_t totalStarInput = 0;
    std::map<std::int32_t, std::int32_t> directionDic;  // path position -> real entry side
};

}  // namespace qm
