#pragma once

#include "platform/framework/Command.h"

namespace qm {

// Start-up: the end screen's view gets its mediator and is registered as "ScreenList_EndScreen".
class BootstrapEndScreen : public plat::Command {
  public:
    void execute() override;
};

}  // namespace qm
