#pragma once

#include "screens/PopupBaseMed.h"

namespace qm {

// "Unlock" with coins enough opens the world, takes the price and closes the popup (without
// ending a pause: no level runs beneath it). With fewer coins it does nothing.
class PopupUnlockWorldMed : public PopupBaseMed {
  public:
    void onRegister() override;

  private:
    void onUnlock(plat::Event& e);
    bool _unlocked = false;
};

}  // namespace qm
