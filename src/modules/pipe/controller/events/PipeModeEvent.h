#pragma once

#include <string>

#include "platform/core/Event.h"

namespace qm {

// A screen that shows pieces announces its pipe mode before it builds them.
class PipeModeEvent : public plat::Event {
  public:
    static inline const std::string PIPE_MODE_CHANGED = "PipeModeEvent_pipeModeChanged";

    PipeModeEvent(std::string type, int mode, bool bubbles = false, bool cancelable = false)
        : plat::Event(std::move(type), bubbles, cancelable), _mode(mode) {}

    int mode() const { return _mode; }

  private:
    int _mode;
};

}  // namespace qm
