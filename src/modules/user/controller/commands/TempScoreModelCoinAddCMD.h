#pragma once

#include "modules/user/controller/events/CoinEvent.h"
#include "platform/framework/Command.h"

namespace qm {

// Counts the coins collected in the running level; they reach the balance at its end.
class TempScoreModelCoinAddCMD : public plat::CommandOf<CoinEvent> {
  public:
    void execute() override;
};

}  // namespace qm
