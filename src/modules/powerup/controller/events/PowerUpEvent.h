#pragma once

#include <string>

#include "platform/core/Event.h"

namespace qm {

class PowerUpEvent : public plat::Event {
  public:
    static inline const std::string POWERUP_USED = "PowerupEvent_PowerupUsed";
    static inline const std::string UPDATED = "PowerupEvent_Updated";
    static inline const std::string DEACTIVATED = "PowerupEvent_Deactivated";
    static inline const std::string BUY = "PowerupEvent_Buy";
    static inline const std::string WARN = "PowerupEvent_Warn";

    PowerUpEvent(std::string type, int powerUp, int amount = 1)
        : plat::Event(std::move(type)), _powerUpType(powerUp), _amount(amount) {}

    int powerUpType() const { return _powerUpType; }
    int amount() const { return _amount; }

  private:
    int _powerUpType;
    int _amount;
};

}  // namespace qm
