#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "modules/level/model/vo/LevelDataVO.h"
#include "screens/levelselect/model/LevelSelectTileDataVO.h"

namespace qm {

// The world map's path in flow order. A double pipe stands at both of its positions: two equal
// entries when read from the level file, one entry placed twice when stored by the map editor.
struct LevelSelectDataVO : LevelDataVO {
    std::vector<std::shared_ptr<LevelSelectTileDataVO>> sortedPipes;
    std::int32_t pipeCount = 0;
    std::map<std::int32_t, std::shared_ptr<LevelSelectTileDataVO>> tempPipes;
};

}  // namespace qm
