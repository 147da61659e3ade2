#pragma once

#include "screens/PopupBaseMed.h"

namespace qm {

// "Hard" runs callback(true), "Easy" callback(false); either then closes ending the level's pause.
class PopupDifficultyMed : public PopupBaseMed {
  public:
    void onRegister() override;

  private:
    void onHard(plat::Event& e);
    void onEasy(plat::Event& e);
    void answer(bool hard);
    bool _answered = false;
};

}  // namespace qm
