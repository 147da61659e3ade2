#pragma once

#include "modules/db/controller/events/DbEvent.h"
#include "platform/framework/Command.h"

namespace qm {

// Reads the save once per launch and hands each model its part, then counts the launch and
// saves.
class LoadGameCMD : public plat::CommandOf<DbEvent> {
  public:
    void execute() override;
};

}  // namespace qm
