#pragma once

#include "platform/core/ValueEvent.h"
#include "screens/PopupBaseMed.h"
#include "screens/popups/wheeloffortune/view/PopupWheelOfFortuneVC.h"

namespace qm {

// Grants the wheel's prize through the bus: coins through the coin command, power-ups through
// the power-up command without taking coins. The base closes the popup and announces the
// wheel's dismissal.
class PopupWheelOfFortuneMed : public PopupBaseMed {
  public:
    void onRegister() override;

  private:
    void onAddCoin(plat::ValueEvent<WheelPrize>& e);
    void onAddPowerup(plat::ValueEvent<WheelPrize>& e);
};

}  // namespace qm
