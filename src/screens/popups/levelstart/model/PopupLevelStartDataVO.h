#pragma once

#include <optional>
#include <string>

namespace qm {

// The level start popup's record, built by the world map on a tap on a reached level.
struct PopupLevelStartDataVO {
    int levelId = 0;
    int worldId = 0;
    int starRate = 0;    // the level's best star count, 0 to 3
    int totalScore = 0;  // the player's total score
    std::optional<std::string> userName;  // none until a profile name is known
};

}  // namespace qm
