#pragma once

#include "platform/framework/Command.h"

namespace qm {

// Start-up: the world map and its editor get their mediators and are registered as
// "ScreenList_LevelSelect" and "ScreenList_LevelSelectEditor".
class BootstrapLevelSelectScreen : public plat::Command {
  public:
    void execute() override;
};

}  // namespace qm
