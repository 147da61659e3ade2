#pragma once

#include "screens/PopupBaseMed.h"

namespace qm {

// "Ok" runs the record's callback when there is one, then closes; the level's pause stays.
class PopupAlertMed : public PopupBaseMed {
  public:
    void onRegister() override;

  private:
    void onOk(plat::Event& e);
    bool _answered = false;
};

}  // namespace qm
