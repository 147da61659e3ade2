#pragma once

#include <string>

#include "platform/core/Event.h"

namespace qm {

class PauseEvent : public plat::Event {
  public:
    static inline const std::string TRIGGER = "PauseEvent_Trigger";

    PauseEvent(std::string type, bool isActivated, bool triggeredFromDeactivater = false)
        : plat::Event(std::move(type)),
          _isActivated(isActivated),
          _triggeredFromDeactivater(triggeredFromDeactivater) {}

    bool isActivated() const { return _isActivated; }
    bool triggeredFromDeactivater() const { return _triggeredFromDeactivater; }

  private:
    bool _isActivated;
    bool _triggeredFromDeactivater;
};

}  // namespace qm
