#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "modules/user/model/LevelStatDataVO.h"

namespace qm {

// Everything the game keeps about the player; saved with the game state.
struct UserModelData {
    using LevelStats = std::map<std::int32_t, std::shared_ptr<LevelStatDataVO>>;

    std::string userName = "Player";
    bool isUserCancelSignIn = false;
    std::int32_t userSignInCancelSession = 0;
    std::int32_t sessionCounter = 0;
    std::int32_t lastFilledLevel = -1;
    std::int32_t lastFilledWorld = -1;
    std::int32_t lastUnlockedLevel = 0;
    std::int32_t lastUnlockedWorld = 0;
    bool isHard = true;
    std::int32_t coins = 100;
    bool allowAds = false;
    bool isIntroWatched = false;
    std::map<std::int32_t, LevelStats> levelData;  // world -> level -> results
};

}  // namespace qm
