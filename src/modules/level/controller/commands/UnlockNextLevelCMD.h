#pragma once

#include "modules/level/controller/events/WorldEvent.h"
#include "platform/framework/Command.h"

namespace qm {

// Opens the level after the one just finished, within its world.
class UnlockNextLevelCMD : public plat::CommandOf<WorldEvent> {
  public:
    void execute() override;
};

}  // namespace qm
