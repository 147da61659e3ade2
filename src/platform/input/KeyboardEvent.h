#pragma once

#include <string>

#include "platform/core/Event.h"

namespace plat {

// A key press or release, dispatched on the stage. Cancelable: handlers call preventDefault()
// to keep the default action (for Back: leaving the application) from happening.
class KeyboardEvent : public Event {
  public:
    static inline const std::string KEY_DOWN = "keyDown";
    static inline const std::string KEY_UP = "keyUp";
    // The hardware Back key (Escape and the AC Back key arrive as it).
    static constexpr unsigned BACK = 16777238;

    KeyboardEvent(const std::string& type, unsigned keyCode, unsigned charCode = 0, bool shift = false,
                  bool ctrl = false, bool alt = false)
        : Event(type, false, true),
          keyCode(keyCode),
          charCode(charCode),
          shiftKey(shift),
          ctrlKey(ctrl),
          altKey(alt) {}

    unsigned keyCode;
    unsigned charCode;
    bool shiftKey, ctrlKey, altKey;
};

}  // namespace plat
