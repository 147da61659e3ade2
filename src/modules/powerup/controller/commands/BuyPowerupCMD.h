#pragma once

#include "modules/powerup/controller/events/PowerUpEvent.h"
#include "platform/framework/Command.h"

namespace qm {

// Adds bought or won power-ups; the payment is the sender's.
class BuyPowerupCMD : public plat::CommandOf<PowerUpEvent> {
  public:
    void execute() override;
};

}  // namespace qm
