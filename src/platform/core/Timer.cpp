#include "platform/core/Timer.h"

#include <algorithm>

namespace plat {

namespace {
// A repeating timer needs a positive period, or a stalled frame would never end.
constexpr double kMinDelay = 1.0;
}  // namespace

Timer::Timer(double delayMs, int repeatCount, Clock& clock)
    : _clock(clock), _delay(std::max(delayMs, kMinDelay)), _repeat(repeatCount) {}

Timer::~Timer() {
    if (_pending) _clock.cancel(_pending);
}

void Timer::start() {
    if (_running) return;
    _running = true;
    schedule();
}

void Timer::stop() {
    _running = false;
    if (_pending) _clock.cancel(_pending);
    _pending = 0;
}

void Timer::reset() {
    stop();
    _count = 0;
}

void Timer::setDelay(double ms) {
    _delay = std::max(ms, kMinDelay);
    if (_running) {
        _clock.cancel(_pending);
        schedule();
    }
}

void Timer::schedule() {
    _pending = _clock.callLater(
        _delay, [this] { tick(); }, this, this);
}

void Timer::tick() {
    _pending = 0;
    ++_count;
    bool last = _repeat > 0 && _count >= _repeat;
    if (last)
        _running = false;
    else
        schedule();  // before the handlers, so a handler's stop() or setDelay() wins
    LifeGuard self(this);
    TimerEvent tickEvent(TimerEvent::TIMER);
    dispatchEvent(tickEvent);
    if (last && self.alive()) {
        TimerEvent done(TimerEvent::TIMER_COMPLETE);
        dispatchEvent(done);
    }
}

}  // namespace plat
