#include "platform/display/Juggler.h"

#include <algorithm>

namespace plat {

Juggler& Juggler::main() {
    // Never destroyed, like the clock it runs on: clips torn down at exit still remove themselves.
    static Juggler* j = new Juggler(Clock::main());
    return *j;
}

Juggler::Juggler(Clock& clock) : _clock(clock) {}

Juggler::~Juggler() {
    if (_frameHandler) _clock.removeFrameHandler(_frameHandler);
}

void Juggler::ensureHooked() {
    // Clock::reset() (tests) drops frame handlers, so check we are still on.
    if (_frameHandler && _clock.hasFrameHandler(_frameHandler)) return;
    _frameHandler = _clock.addFrameHandler([this](double ms) { advanceTime(ms / 1000.0); }, this, nullptr,
                                           [this] { return isAnimating(); });
}

void Juggler::add(Animatable* object) {
    if (!object) return;
    ensureHooked();
    if (contains(object)) return;
    _objects.push_back(Entry{object, LifeGuard(dynamic_cast<const Trackable*>(object))});
}

void Juggler::remove(Animatable* object) {
    if (!object) return;
    if (_stepping) _removed.insert(object);  // a step in progress must skip it
    std::erase_if(_objects, [&](const Entry& e) { return e.object == object; });
}

bool Juggler::contains(const Animatable* object) const {
    return std::any_of(_objects.begin(), _objects.end(),
                       [&](const Entry& e) { return e.object == object && e.life.alive(); });
}

std::size_t Juggler::size() const {
    return static_cast<std::size_t>(
        std::count_if(_objects.begin(), _objects.end(), [](const Entry& e) { return e.life.alive(); }));
}

bool Juggler::isAnimating() const {
    return std::any_of(_objects.begin(), _objects.end(),
                       [](const Entry& e) { return e.life.alive() && e.object->isAnimating(); });
}

void Juggler::purge() {
    for (auto& e : _objects)
        if (_stepping) _removed.insert(e.object);
    _objects.clear();
}

void Juggler::advanceTime(double seconds) {
    // Over the objects present at the start: handlers may add or remove clips.
    std::vector<Entry> snapshot = _objects;
    bool outer = !_stepping;
    _stepping = true;
    for (auto& e : snapshot) {
        if (!e.life.alive() || _removed.count(e.object)) continue;
        e.object->advanceTime(seconds);
    }
    if (outer) {
        _stepping = false;
        _removed.clear();
    }
    std::erase_if(_objects, [](const Entry& e) { return !e.life.alive(); });
}

}  // namespace plat
