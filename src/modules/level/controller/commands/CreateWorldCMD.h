#pragma once

#include "modules/level/controller/events/WorldEvent.h"
#include "platform/framework/Command.h"

namespace qm {

// Only a debug line.
class CreateWorldCMD : public plat::CommandOf<WorldEvent> {
  public:
    void execute() override;
};

}  // namespace qm
