#pragma once

#include <string>

#include "platform/core/Event.h"

namespace qm {

// Requests for the circle overlay; -1 stands for the overlay's default centre.
class CircleTransitionEvent : public plat::Event {
  public:
    static inline const std::string CLOSE = "CircleTransitionEvent_Close";
    static inline const std::string OPEN = "CircleTransitionEvent_Open";
    static inline const std::string SET_COORDINATE = "CircleTransitionEvent_SetCoordinate";

    explicit CircleTransitionEvent(std::string type, int x = -1, int y = -1, bool bubbles = false,
                                   bool cancelable = false)
        : plat::Event(std::move(type), bubbles, cancelable), _x(x), _y(y) {}

    int x() const { return _x; }
    int y() const { return _y; }

  private:
    int _x;
    int _y;
};

}  // namespace qm
