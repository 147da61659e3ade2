#pragma once

#include "platform/framework/Command.h"

namespace qm {

// Start-up: the confirmation view gets its mediator when it is shown.
class BootstrapConfirmationPopup : public plat::Command {
  public:
    void execute() override;
};

}  // namespace qm
