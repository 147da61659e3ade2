#pragma once

#include "platform/framework/Command.h"

namespace qm {

// Start-up: the Back-key model is a singleton of the injector (made by StartUpCMD).
class BootstrapKeyboard : public plat::Command {
  public:
    void execute() override {}
};

}  // namespace qm
