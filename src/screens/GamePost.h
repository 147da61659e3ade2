#pragma once

#include "corvex/social/WallPostDataVO.h"

namespace qm {

// The feed post that tells friends about the game (the main menu's and the level start popup's
// Facebook buttons): the share settings, with the store page link of the platform.
class GamePost {
  public:
    GamePost() = delete;
    static WallPostDataVO make();
};

}  // namespace qm
