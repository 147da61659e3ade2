#pragma once

#include "modules/user/controller/events/CoinEvent.h"
#include "platform/framework/Command.h"

namespace qm {

// Adds or takes coins, saves, then tells every coin display.
class UpdateCoinCMD : public plat::CommandOf<CoinEvent> {
  public:
    void execute() override;
};

}  // namespace qm
