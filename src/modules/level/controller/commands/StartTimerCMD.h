#pragma once

#include "platform/framework/Command.h"

namespace qm {

// Starts the level clock and the water timer.
class StartTimerCMD : public plat::Command {
  public:
    void execute() override;
};

}  // namespace qm
