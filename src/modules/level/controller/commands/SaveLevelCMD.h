#pragma once

#include "modules/level/controller/events/WorldEvent.h"
#include "platform/framework/Command.h"

namespace qm {

// Stores a level edited in the level design screen.
class SaveLevelCMD : public plat::CommandOf<WorldEvent> {
  public:
    void execute() override;
};

}  // namespace qm
