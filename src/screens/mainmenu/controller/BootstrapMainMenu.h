#pragma once

#include "platform/framework/Command.h"

namespace qm {

// Start-up: the main menu view gets its mediator and is registered as "ScreenList_MainMenu".
class BootstrapMainMenu : public plat::Command {
  public:
    void execute() override;
};

}  // namespace qm
