#pragma once

#include <memory>

#include "modules/level/model/vo/WorldModelDataVO.h"
#include "modules/powerup/model/PowerUpModelDataVO.h"
#include "modules/sound/model/SoundModelDataVO.h"
#include "modules/user/model/UserModelData.h"

namespace qm {

// The whole saved game: one record in row 1 of the save file. Each part starts with its own
// defaults.
struct GameStateDataVO {
    std::shared_ptr<WorldModelDataVO> worldModelData = std::make_shared<WorldModelDataVO>();
    std::shared_ptr<PowerUpModelDataVO> powerUpModelData = std::make_shared<PowerUpModelDataVO>();
    std::shared_ptr<UserModelData> userModelData = std::make_shared<UserModelData>();
    std::shared_ptr<SoundModelDataVO> soundModelData = std::make_shared<SoundModelDataVO>();
};

}  // namespace qm
