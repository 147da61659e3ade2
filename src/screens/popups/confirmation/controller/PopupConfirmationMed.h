#pragma once

#include "screens/PopupBaseMed.h"

namespace qm {

// "Yes" runs callback(true) and closes ending the level's pause; "No" runs callback(false) and
// closes, ending the pause only when the record asks for it. The callback runs first.
class PopupConfirmationMed : public PopupBaseMed {
  public:
    void onRegister() override;

  private:
    void onYes(plat::Event& e);
    void onNo(plat::Event& e);
    void answer(bool yes);
    bool _answered = false;
};

}  // namespace qm
