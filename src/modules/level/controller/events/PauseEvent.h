#pragma once

#include <string>

#include "platform/core/Event.h"

namespace qm {

// Pauses (true) or resumes (false) the running level; from the application's deactivation it
// also opens the pause popup.
class PauseEvent : public plat::Event {
  public:
    static inline const std::string TRIGGER = "PauseEvent_Trigger";

    PauseEvent(std::string type, bool isActivated, bool triggeredFromDeactivater = false,
               bool bubbles = false, bool cancelable = false)
        : plat::Event(std::move(type), bubbles, cancelable),
          _isActivated(isActivated),
          _triggeredFromDeactivater(triggeredFromDeactivater) {}

    bool isActivated() const { return _isActivated; }
    bool triggeredFromDeactivater() const { return _triggeredFromDeactivater; }

  private:
    bool _isActivated;
    bool _triggeredFromDeactivater;
};

}  // namespace qm
