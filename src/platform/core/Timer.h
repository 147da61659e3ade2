#pragma once

#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Event.h"
#include "platform/core/EventDispatcher.h"

namespace plat {

class TimerEvent : public Event {
  public:
    static inline const std::string TIMER = "timer";
    static inline const std::string TIMER_COMPLETE = "timerComplete";
    using Event::Event;
};

// A repeating timer on the clock. Tick handlers are plain listeners of "timer", so they can be
// detached and attached again while the timer keeps running unheard.
class Timer : public EventDispatcher {
  public:
    explicit Timer(double delayMs, int repeatCount = 0, Clock& clock = Clock::main());
    ~Timer() override;

    // Starts ticking; does nothing when already running. The first tick comes a full delay later.
    void start();
    // Stops; the count is kept.
    void stop();
    // Stops and sets the count back to 0.
    void reset();

    // The object the timer works for: its ticks end with it (a display object's disposal stops
    // them, as does its destruction).
    void setOwner(const Trackable* owner);

    // An owned timer whose ticks its owner's end has dropped is not running.
    bool running() const { return _running && (!_owner || _clock.isPending(_pending)); }
    int currentCount() const { return _count; }
    int repeatCount() const { return _repeat; }
    void setRepeatCount(int n) { _repeat = n; }
    double delay() const { return _delay; }
    // A new delay restarts the phase of a running timer.
    void setDelay(double ms);

  private:
    void schedule() { schedule(_delay); }
    void schedule(double delayMs);
    void tick();

    Clock& _clock;
    double _delay;
    int _repeat;
    int _count = 0;
    bool _running = false;
    CallId _pending = 0;
    const Trackable* _owner = nullptr;
};

}  // namespace plat
