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

void Timer::setOwner(const Trackable* owner) {
    _owner = owner;
    if (!_running || !_clock.isPending(_pending)) return;
    // The tick on its way keeps its time.
    const double left = _clock.dueTime(_pending) - _clock.now();
    _clock.cancel(_pending);
    schedule(left);
}

void Timer::start() {
    if (running()) return;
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

void Timer::schedule(double delayMs) {
    // The destructor cancels the pending tick, so the owner's life may guard it.
    _pending = _clock.callLater(
        delayMs, [this] { tick(); }, this, _owner ? _owner : this);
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
