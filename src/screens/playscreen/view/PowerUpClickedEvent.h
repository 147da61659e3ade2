#pragma once

#include <string>

#include "platform/core/Event.h"

namespace qm {

// "PlayScreen_powerupClicked": a power-up button of the play screen's menu was tapped; it
// bubbles up to the play screen with the type of the button's record.
class PowerUpClickedEvent : public plat::Event {
  public:
    PowerUpClickedEvent(std::string type, int powerUpType) : plat::Event(std::move(type), true), _type(powerUpType) {}
    int powerUpType() const { return _type; }

  private:
    int _type;
};

}  // namespace qm
