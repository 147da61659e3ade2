#pragma once

#include <string>

#include "platform/core/Event.h"

namespace qm {

// Asks the play screen for a fish mood ("sad", "angry", "happy").
class BusterEvent : public plat::Event {
  public:
    static inline const std::string PLAY_ANIM = "BusterEvent_playAnim";

    BusterEvent(std::string type, std::string animType, bool bubbles = false, bool cancelable = false)
        : plat::Event(std::move(type), bubbles, cancelable), _animType(std::move(animType)) {}

    const std::string& animType() const { return _animType; }

  private:
    std::string _animType;
};

}  // namespace qm
