#pragma once

#include <string>

#include "platform/core/Event.h"

namespace qm {

class WheelEvent : public plat::Event {
  public:
    static inline const std::string WHEEL_WILL_SHOW = "wheelEvent_wheelWillShow";
    static inline const std::string WHEEL_DISMISSED = "wheelEvent_wheelDismissed";

    explicit WheelEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : plat::Event(std::move(type), bubbles, cancelable) {}
};

}  // namespace qm
