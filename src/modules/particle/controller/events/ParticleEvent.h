#pragma once

#include <string>

#include "platform/core/Event.h"

namespace qm {

// A star burst at a point of the root display.
class ParticleEvent : public plat::Event {
  public:
    static inline const std::string ADD_STAR = "ParticleEvent_addstar";

    ParticleEvent(std::string type, int pX, int pY, int amount = 30)
        : plat::Event(std::move(type), false, false), _pX(pX), _pY(pY), _amount(amount) {}

    int pX() const { return _pX; }
    int pY() const { return _pY; }
    int amount() const { return _amount; }

  private:
    int _pX;
    int _pY;
    int _amount;
};

}  // namespace qm
