#pragma once

#include "platform/framework/Command.h"

namespace qm {

// Start-up: the play screen view gets its mediator, and the screen is registered by name.
class BootstrapPlayScreen : public plat::Command {
  public:
    void execute() override;
};

}  // namespace qm
