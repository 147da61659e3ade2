#pragma once

#include "platform/framework/Command.h"

namespace qm {

// Start-up: wires the screen and popup requests and the screen registrations to their commands.
class BootstrapScreenManager : public plat::Command {
  public:
    void execute() override;
};

}  // namespace qm
