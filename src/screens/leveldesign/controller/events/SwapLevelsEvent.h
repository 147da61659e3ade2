#pragma once

#include <string>

#include "platform/core/Event.h"

namespace qm {

// The level design screen's second Swap press: the level chosen first and the one shown now.
class SwapLevelsEvent : public plat::Event {
  public:
    SwapLevelsEvent(std::string type, int worldId, int levelId, int levelId2)
        : plat::Event(std::move(type)), worldId(worldId), levelId(levelId), levelId2(levelId2) {}

    int worldId;
    int levelId;
    int levelId2;
};

}  // namespace qm
