#include "platform/tween/TweenEngine.h"

#include <algorithm>

namespace plat {

TweenEngine& TweenEngine::main() {
    // Never destroyed: display objects torn down at exit still kill their tweens here.
    static TweenEngine* e = new TweenEngine(Clock::main());
    return *e;
}

TweenEngine::TweenEngine(Clock& clock) : _clock(clock) {}

TweenEngine::~TweenEngine() {
    if (_frameHandler) _clock.removeFrameHandler(_frameHandler);
}

void TweenEngine::ensureHooked() {
    // Clock::reset() (tests) drops frame handlers, so check we are still on.
    if (_frameHandler && _clock.hasFrameHandler(_frameHandler)) return;
    _frameHandler = _clock.addFrameHandler([this](double) { update(); }, this, nullptr,
                                           [this] { return !_tweens.empty(); });
}

void TweenEngine::add(const std::shared_ptr<Tween>& t) {
    ensureHooked();
    if (t->_vars.overwrite == Overwrite::All) killTweensOf(t->target());
    _tweens.push_back(t);
}

std::shared_ptr<Tween> TweenEngine::to(Tweenable* target, double durationSec, TweenVars vars) {
    auto t = std::make_shared<Tween>(target, durationSec, std::move(vars), _clock.now());
    if (!target) {
        t->_done = true;
        return t;
    }
    add(t);
    // Immediate tweens finish here, so the caller sees the end values at once.
    if (t->_vars.delay <= 0 && durationSec <= 0) {
        if (t->_vars.overwrite == Overwrite::Auto) {
            auto names = t->propertyNames();
            for (auto& other : _tweens)
                if (other != t && other->target() == target && other->isActive())
                    other->dropProperties(names);
        }
        t->update(_clock.now());
    }
    return t;
}

std::shared_ptr<Tween> TweenEngine::from(Tweenable* target, double durationSec, TweenVars vars) {
    auto t = std::make_shared<Tween>(target, durationSec, std::move(vars), _clock.now());
    if (!target) {
        t->_done = true;
        return t;
    }
    t->begin();
    for (auto& tr : t->_tracks) std::swap(tr.start, tr.end);
    t->apply(0, 0);
    t->_inFrom = true;
    add(t);
    if (t->_vars.delay <= 0 && durationSec <= 0) t->update(_clock.now());
    return t;
}

CallId TweenEngine::delayedCall(double seconds, std::function<void()> fn, const void* owner,
                                const Trackable* life) {
    return _clock.callLater(seconds * 1000.0, std::move(fn), owner, life);
}

void TweenEngine::killTweensOf(const Tweenable* target, bool complete) {
    if (!target) return;
    auto copy = _tweens;
    for (auto& t : copy)
        if (t->target() == target && t->isActive()) t->kill(complete);
}

void TweenEngine::killTweensOf(const Tweenable* target, const std::vector<std::string>& properties) {
    if (!target) return;
    for (auto& t : _tweens)
        if (t->target() == target && t->isActive()) {
            bool wasStarted = t->hasStarted();
            t->dropProperties(properties);
            if (!wasStarted) {
                // Not begun yet: remove the properties from what it will tween.
                auto& p = t->_vars.props;
                std::erase_if(p, [&](auto& kv) {
                    return std::find(properties.begin(), properties.end(), kv.first) != properties.end();
                });
                auto has = [&](const char* n) {
                    return std::find(properties.begin(), properties.end(), n) != properties.end();
                };
                if (has("currentFrame")) t->_vars.frame.reset();
                if (has("rotation")) t->_vars.shortRotation.reset();
                if (has("color")) t->_vars.tint.reset();
                if (has("volume")) t->_vars.volume.reset();
                if (has("x") || has("y")) t->_vars.physics.reset();
                if (t->propertyNames().empty()) t->_done = true;
            }
        }
}

bool TweenEngine::isTweening(const Tweenable* target) const {
    return std::any_of(_tweens.begin(), _tweens.end(),
                       [&](auto& t) { return t->target() == target && t->isActive(); });
}

bool TweenEngine::isTweening(const Tweenable* target, std::string_view property) const {
    const double now = _clock.now();
    for (auto& t : _tweens) {
        if (t->target() != target || !t->isActive()) continue;
        // One still in its delay does not drive anything yet; one due this frame does.
        if (!t->hasStarted() && (now - t->_startMs) / 1000.0 < t->_vars.delay) continue;
        for (auto& name : t->propertyNames())
            if (name == property) return true;
    }
    return false;
}

std::vector<std::shared_ptr<Tween>> TweenEngine::tweensOf(const Tweenable* target) const {
    std::vector<std::shared_ptr<Tween>> out;
    for (auto& t : _tweens)
        if (t->target() == target && t->isActive()) out.push_back(t);
    return out;
}

std::size_t TweenEngine::activeCount() const {
    return static_cast<std::size_t>(
        std::count_if(_tweens.begin(), _tweens.end(), [](auto& t) { return t->isActive(); }));
}

void TweenEngine::killAll() {
    // Releasing a tween releases what its callbacks hold (a screen, say), whose teardown kills
    // tweens in turn: the list is emptied before any tween goes.
    std::vector<std::shared_ptr<Tween>> ending;
    ending.swap(_tweens);
    for (auto& t : ending) t->_done = true;
    ending.clear();
}

void TweenEngine::update() {
    if (_updating) return;
    _updating = true;
    double now = _clock.now();
    auto snapshot = _tweens;
    for (auto& t : snapshot) {
        if (!t->isActive()) continue;
        bool starting = !t->hasStarted();
        if (starting && t->_vars.overwrite == Overwrite::Auto) {
            double elapsed = (now - t->_startMs) / 1000.0 - t->_vars.delay;
            if (elapsed >= 0) {
                auto names = t->propertyNames();
                for (auto& other : _tweens)
                    if (other != t && other->target() == t->target() && other->isActive() &&
                        other->hasStarted())
                        other->dropProperties(names);
            }
        }
        t->update(now);
    }
    std::erase_if(_tweens, [](auto& t) { return !t->isActive(); });
    _updating = false;
}

}  // namespace plat
