#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Trackable.h"

namespace plat {

using CallId = std::uint64_t;

// The one source of time. The frame loop advances it by the real elapsed time, tests advance
// it by hand. Within one advance, scheduled calls fire in time order (ties in the order they
// were scheduled), each seeing now() at its own time; then the frame handlers run once.
class Clock {
  public:
    static Clock& main();

    Clock() = default;
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    double now() const { return _now; }  // milliseconds since the start
    std::uint64_t frameCount() const { return _frames; }

    // Moves time on by `ms`, firing everything that falls due, even after a long stall.
    void advance(double ms);

    // One-shot call after `delayMs` (fractions allowed). `owner` is an identity for cancelAll;
    // `life`, when given, skips the call once that object is gone.
    CallId callLater(double delayMs, std::function<void()> fn, const void* owner = nullptr,
                     const Trackable* life = nullptr);
    bool cancel(CallId id);
    void cancelAll(const void* owner);
    // Ends what is aimed at an object: the calls and frame handlers it owns or whose life it is
    // (a display object's disposal).
    void endAllAimedAt(const void* owner, const Trackable* life);
    bool isPending(CallId id) const { return _index.count(id) != 0; }
    double dueTime(CallId id) const;
    std::size_t pendingCount() const { return _queue.size(); }

    // Per-frame handlers, run after the scheduled calls of each advance with the elapsed ms.
    // `busy`, when given, says whether the handler has work for the coming frames; a handler
    // without it always has (the frame loop never sleeps while one is busy).
    CallId addFrameHandler(std::function<void(double)> fn, const void* owner = nullptr,
                           const Trackable* life = nullptr, std::function<bool()> busy = {});
    void removeFrameHandler(CallId id);
    bool hasFrameHandler(CallId id) const;
    void removeFrameHandlersOf(const void* owner);

    // Work for the end of the current frame (after the frame handlers), run once. Used for
    // clean-up that must wait until the frame's events are over (mediator removal).
    void callAtFrameEnd(std::function<void()> fn);

    // How long the clock can go without an advance before something falls due: 0 while a frame
    // handler is busy or frame-end work waits, the time to the next scheduled call, otherwise
    // infinity. The frame loop sleeps that long.
    double idleMs() const;

    // Tests: back to time 0 with nothing pending and no frame handlers.
    void reset();

  private:
    struct Call {
        std::function<void()> fn;
        const void* owner;
        const Trackable* lifeOf;
        LifeGuard life;
        CallId id;
    };
    struct FrameHandler {
        std::function<void(double)> fn;
        const void* owner;
        const Trackable* lifeOf;
        LifeGuard life;
        CallId id;
        bool active = true;
        std::function<bool()> busy;
    };
    using Key = std::pair<double, std::uint64_t>;  // due time, order of scheduling

    template <class Pred>
    void cancelIf(Pred pred);

    double _now = 0;
    std::uint64_t _seq = 0;
    std::uint64_t _frames = 0;
    CallId _nextId = 1;
    std::map<Key, Call> _queue;
    std::unordered_map<CallId, Key> _index;
    std::vector<std::shared_ptr<FrameHandler>> _frameHandlers;
    std::vector<std::function<void()>> _frameEnd;
};

}  // namespace plat
