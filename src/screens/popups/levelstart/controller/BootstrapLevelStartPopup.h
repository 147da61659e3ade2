#pragma once

#include "platform/framework/Command.h"

namespace qm {

// Start-up: the level start popup's view gets its mediator when it is shown.
class BootstrapLevelStartPopup : public plat::Command {
  public:
    void execute() override;
};

}  // namespace qm
