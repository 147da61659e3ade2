#pragma once

#include "platform/framework/Command.h"

namespace qm {

// Start-up: the unlock-world view gets its mediator when it is shown.
class BootstrapUnlockWorldPopup : public plat::Command {
  public:
    void execute() override;
};

}  // namespace qm
