#pragma once

#include "platform/core/ValueEvent.h"
#include "screens/PopupBaseMed.h"

namespace qm {

// Buy: with at least 5 coins, closes (ending a level's pause), adds one power-up and takes the
// 5 coins, in that order; with fewer nothing happens.
class PopupBuyPowerupMed : public PopupBaseMed {
  public:
    void onRegister() override;

  private:
    void onBuyPowerup(plat::ValueEvent<int>& e);
    bool _bought = false;
};

}  // namespace qm
