#pragma once

#include "platform/framework/Command.h"

namespace qm {

// Start-up: the skip level popup's view gets its mediator when it is shown.
class BootStrapSkipLevelPopup : public plat::Command {
  public:
    void execute() override;
};

}  // namespace qm
