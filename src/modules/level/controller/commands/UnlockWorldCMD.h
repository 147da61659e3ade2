#pragma once

#include "modules/level/controller/events/UnlockWorldEvent.h"
#include "platform/framework/Command.h"

namespace qm {

// Opens a world at its gate.
class UnlockWorldCMD : public plat::CommandOf<UnlockWorldEvent> {
  public:
    void execute() override;
};

}  // namespace qm
