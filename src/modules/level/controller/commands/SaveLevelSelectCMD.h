#pragma once

#include "modules/level/controller/events/WorldEvent.h"
#include "platform/framework/Command.h"

namespace qm {

// Stores the world map's path edited in the map editor, each entry at its path positions.
class SaveLevelSelectCMD : public plat::CommandOf<WorldEvent> {
  public:
    void execute() override;
};

}  // namespace qm
