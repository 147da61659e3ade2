#pragma once

#include "platform/framework/Command.h"

namespace qm {

// Start-up: the pause and settings popup's view gets its mediator when it is shown.
class BootStrapPausePopup : public plat::Command {
  public:
    void execute() override;
};

}  // namespace qm
