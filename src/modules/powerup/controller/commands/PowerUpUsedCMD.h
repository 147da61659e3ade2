#pragma once

#include "modules/powerup/controller/events/PowerUpEvent.h"
#include "platform/framework/Command.h"

namespace qm {

// Carries out a power-up use in the running level and takes one off the stock.
class PowerUpUsedCMD : public plat::CommandOf<PowerUpEvent> {
  public:
    void execute() override;
};

}  // namespace qm
