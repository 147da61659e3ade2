#pragma once

#include "platform/framework/Command.h"

namespace qm {

// Start-up: the difficulty view gets its mediator when it is shown.
class BootstrapDifficultyPopup : public plat::Command {
  public:
    void execute() override;
};

}  // namespace qm
