#pragma once

#include <string>

#include "platform/core/Event.h"

namespace plat {

// The window changed size; dispatched on the stage with the new size in native pixels.
class ResizeEvent : public Event {
  public:
    static inline const std::string RESIZE = "resize";
    ResizeEvent(int width, int height) : Event(RESIZE), width(width), height(height) {}
    int width, height;
};

}  // namespace plat
