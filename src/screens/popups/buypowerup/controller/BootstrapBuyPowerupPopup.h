#pragma once

#include "platform/framework/Command.h"

namespace qm {

// Start-up: the buy power-up popup's view gets its mediator when it is shown.
class BootstrapBuyPowerupPopup : public plat::Command {
  public:
    void execute() override;
};

}  // namespace qm
