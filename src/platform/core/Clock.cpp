#include "platform/core/Clock.h"

#include <algorithm>
#include <limits>

namespace plat {

Clock& Clock::main() {
    // Never destroyed: objects torn down at exit may still cancel their calls.
    static Clock* c = new Clock();
    return *c;
}

void Clock::advance(double ms) {
    if (!(ms > 0)) ms = 0;
    const double target = _now + ms;
    while (!_queue.empty()) {
        auto it = _queue.begin();
        if (it->first.first > target) break;
        Call call = std::move(it->second);
        _now = std::max(_now, it->first.first);
        _index.erase(call.id);
        _queue.erase(it);
        if (call.life.alive() && call.fn) call.fn();
    }
    _now = target;
    ++_frames;
    auto snapshot = _frameHandlers;
    for (auto& h : snapshot)
        if (h->active && h->life.alive()) h->fn(ms);
    // End-of-frame work may schedule more end-of-frame work; that runs in this frame too.
    while (!_frameEnd.empty()) {
        auto work = std::move(_frameEnd);
        _frameEnd.clear();
        for (auto& fn : work) fn();
    }
}

void Clock::callAtFrameEnd(std::function<void()> fn) {
    _frameEnd.push_back(std::move(fn));
}

double Clock::idleMs() const {
    if (!_frameEnd.empty()) return 0;
    for (auto& h : _frameHandlers)
        if (h->active && h->life.alive() && (!h->busy || h->busy())) return 0;
    if (_queue.empty()) return std::numeric_limits<double>::infinity();
    return std::max(0.0, _queue.begin()->first.first - _now);
}

CallId Clock::callLater(double delayMs, std::function<void()> fn, const void* owner, const Trackable* life) {
    if (!(delayMs > 0)) delayMs = 0;
    CallId id = _nextId++;
    Key key{_now + delayMs, _seq++};
    _queue.emplace(key, Call{std::move(fn), owner, life, LifeGuard(life), id});
    _index.emplace(id, key);
    return id;
}

bool Clock::cancel(CallId id) {
    auto it = _index.find(id);
    if (it == _index.end()) return false;
    _queue.erase(it->second);
    _index.erase(it);
    return true;
}

template <class Pred>
void Clock::cancelIf(Pred pred) {
    for (auto it = _queue.begin(); it != _queue.end();) {
        if (pred(it->second)) {
            _index.erase(it->second.id);
            it = _queue.erase(it);
        } else {
            ++it;
        }
    }
}

void Clock::cancelAll(const void* owner) {
    if (!owner) return;
    cancelIf([owner](const Call& c) { return c.owner == owner; });
}

void Clock::endAllAimedAt(const void* owner, const Trackable* life) {
    auto aimed = [owner, life](const auto& entry) {
        return (owner && entry.owner == owner) || (life && entry.lifeOf == life);
    };
    cancelIf(aimed);
    std::erase_if(_frameHandlers, [&](auto& h) {
        if (!aimed(*h)) return false;
        h->active = false;
        return true;
    });
}

double Clock::dueTime(CallId id) const {
    auto it = _index.find(id);
    return it == _index.end() ? -1 : it->second.first;
}

CallId Clock::addFrameHandler(std::function<void(double)> fn, const void* owner, const Trackable* life,
                              std::function<bool()> busy) {
    auto h = std::make_shared<FrameHandler>();
    h->fn = std::move(fn);
    h->busy = std::move(busy);
    h->owner = owner;
    h->lifeOf = life;
    h->life = LifeGuard(life);
    h->id = _nextId++;
    _frameHandlers.push_back(h);
    return h->id;
}

void Clock::removeFrameHandler(CallId id) {
    auto it =
        std::find_if(_frameHandlers.begin(), _frameHandlers.end(), [&](auto& h) { return h->id == id; });
    if (it == _frameHandlers.end()) return;
    (*it)->active = false;
    _frameHandlers.erase(it);
}

bool Clock::hasFrameHandler(CallId id) const {
    return std::any_of(_frameHandlers.begin(), _frameHandlers.end(), [&](auto& h) { return h->id == id; });
}

void Clock::removeFrameHandlersOf(const void* owner) {
    if (!owner) return;
    std::erase_if(_frameHandlers, [&](auto& h) {
        if (h->owner != owner) return false;
        h->active = false;
        return true;
    });
}

void Clock::reset() {
    _queue.clear();
    _index.clear();
    for (auto& h : _frameHandlers) h->active = false;
    _frameHandlers.clear();
    _frameEnd.clear();
    _now = 0;
    _frames = 0;
}

}  // namespace plat
