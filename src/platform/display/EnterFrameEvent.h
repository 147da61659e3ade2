#pragma once

#include <string>

#include "platform/core/Event.h"

namespace plat {

// Sent once a frame to every object on the stage that listens for it.
class EnterFrameEvent : public Event {
  public:
    static inline const std::string ENTER_FRAME = "enterFrame";
    explicit EnterFrameEvent(double passedSeconds) : Event(ENTER_FRAME), passedTime(passedSeconds) {}
    double passedTime;
};

}  // namespace plat
