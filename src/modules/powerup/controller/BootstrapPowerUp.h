#pragma once

#include "platform/framework/Command.h"

namespace qm {

// Maps the power-up uses and purchases; PowerUpModel is an injector singleton.
class BootstrapPowerUp : public plat::Command {
  public:
    void execute() override;
};

}  // namespace qm
