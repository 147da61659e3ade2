#pragma once

#include "platform/framework/Command.h"

namespace qm {

// The last start-up command: installs the library's callbacks and the global dispatch,
// attaches the screen manager, requests the main menu, starts loading the permanent assets,
// loads the save game and finally starts the outside-services library.
class StartUpCMD : public plat::Command {
  public:
    void execute() override;

  private:
    void initializeEmbeddedAssets();
};

}  // namespace qm
