#pragma once

#include "modules/level/controller/events/WorldEvent.h"
#include "platform/framework/Command.h"

namespace qm {

// Stores the clipboard's level.
class PasteLevelCMD : public plat::CommandOf<WorldEvent> {
  public:
    void execute() override;
};

}  // namespace qm
