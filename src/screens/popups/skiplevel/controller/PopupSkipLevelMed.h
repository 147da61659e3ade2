#pragma once

#include "screens/PopupBaseMed.h"

namespace qm {

// Each tap on the video button asks for a rewarded video and logs it; the popup stays open.
// The reward itself arrives through the video network's callback.
class PopupSkipLevelMed : public PopupBaseMed {
  public:
    void onRegister() override;

  private:
    void onFiveCoinFree(plat::Event& e);
};

}  // namespace qm
