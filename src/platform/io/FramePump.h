#pragma once

#include <functional>

#include "platform/core/Clock.h"

namespace plat {

// Keeps one per-frame call attached to a clock, so loaders that complete work "between frames"
// are driven by the frame loop (or by tests advancing the clock). `ensure()` re-attaches after
// the clock dropped its handlers (tests reset the clock between cases).
class FramePump {
  public:
    // `busy` as for Clock::addFrameHandler: without it the pump needs every frame while attached.
    FramePump(Clock& clock, std::function<void()> fn, const Trackable* life, std::function<bool()> busy = {});
    ~FramePump();
    FramePump(const FramePump&) = delete;
    FramePump& operator=(const FramePump&) = delete;

    void ensure();
    void detach();
    Clock& clock() const { return _clock; }

  private:
    Clock& _clock;
    std::function<void()> _fn;
    std::function<bool()> _busy;
    const Trackable* _life;
    CallId _id = 0;
};

}  // namespace plat
