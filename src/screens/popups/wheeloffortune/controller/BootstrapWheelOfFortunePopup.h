#pragma once

#include "platform/framework/Command.h"

namespace qm {

// Start-up: the prize wheel's view gets its mediator when it is shown.
class BootstrapWheelOfFortunePopup : public plat::Command {
  public:
    void execute() override;
};

}  // namespace qm
