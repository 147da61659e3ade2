#pragma once

#include "platform/framework/Command.h"

namespace qm {

// Start-up: the alert view gets its mediator when it is shown.
class BootstrapAlertPopup : public plat::Command {
  public:
    void execute() override;
};

}  // namespace qm
