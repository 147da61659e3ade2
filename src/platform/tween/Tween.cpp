#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/geom/Geometry.h"

namespace plat {

namespace {
double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

unsigned lerpColor(unsigned from, unsigned to, double t) {
    auto ch = [&](int shift) {
        double a = (from >> shift) & 0xff, b = (to >> shift) & 0xff;
        long v = std::lround(lerp(a, b, t));
        return static_cast<unsigned>(std::clamp(v, 0L, 255L)) << shift;
    };
    return ch(16) | ch(8) | ch(0);
}

// Position along one axis after `t` seconds of physics motion.
double physicsOffset(double v, double a, double friction, double t) {
    if (friction <= 0) return v * t + 0.5 * a * t * t;
    // Friction is defined per 1/60 s step, so integrate in those steps.
    const double step = 1.0 / 60.0;
    double pos = 0, vel = v, done = 0;
    while (done + step <= t) {
        vel = (vel + a * step) * (1 - friction);
        pos += vel * step;
        done += step;
    }
    pos += vel * (t - done);
    return pos;
}
}  // namespace

Tween::Tween(Tweenable* target, double durationSec, TweenVars vars, double startMs)
    : _target(target),
      _life(dynamic_cast<const Trackable*>(target)),
      _duration(durationSec),
      _vars(std::move(vars)),
      _startMs(startMs) {
    if (!_vars.ease) _vars.ease = ease::quadOut;
}

void Tween::kill(bool complete) {
    if (_done) return;
    if (complete && targetAlive()) {
        if (!_started) begin();
        apply(1, _duration);
        finish();
        return;
    }
    _done = true;
}

void Tween::dropProperties(const std::vector<std::string>& names) {
    std::erase_if(_tracks, [&](const Track& t) {
        return std::find(names.begin(), names.end(), t.name) != names.end();
    });
    if (_started && _tracks.empty()) _done = true;
}

std::vector<std::string> Tween::propertyNames() const {
    std::vector<std::string> out;
    if (_started) {
        for (auto& t : _tracks) out.push_back(t.name);
        return out;
    }
    for (auto& [n, v] : _vars.props) out.push_back(n);
    if (_vars.frame) out.push_back("currentFrame");
    if (_vars.shortRotation) out.push_back("rotation");
    if (_vars.tint) out.push_back("color");
    if (_vars.volume) out.push_back("volume");
    if (_vars.physics) out.insert(out.end(), {"x", "y"});
    return out;
}

void Tween::begin() {
    _started = true;
    _tracks.clear();
    auto track = [&](const std::string& name, double end) -> Track* {
        double start = 0;
        if (!_target->getTweenValue(name, start)) {
            Log::line("Tween: the target has no property \"" + name + "\"");
            return nullptr;
        }
        _tracks.push_back(Track{name, start, end});
        return &_tracks.back();
    };
    for (auto& [name, v] : _vars.props) track(name, v);
    if (_vars.frame)
        if (Track* t = track("currentFrame", *_vars.frame)) t->isFrame = true;
    if (_vars.shortRotation)
        if (Track* t = track("rotation", 0))
            t->end = t->start + normalizeAngle(*_vars.shortRotation - t->start);
    if (_vars.tint)
        if (Track* t = track("color", static_cast<double>(*_vars.tint))) t->isColor = true;
    if (_vars.volume) track("volume", *_vars.volume);
    if (_vars.physics) {
        if (Track* t = track("x", 0)) t->isPhysicsX = true;
        if (Track* t = track("y", 0)) t->isPhysicsY = true;
    }
}

void Tween::apply(double eased, double elapsedSec) {
    for (auto& t : _tracks) {
        double v;
        if (t.isPhysicsX)
            v = t.start + physicsOffset(_vars.physics->velocityX, _vars.physics->accelerationX,
                                        _vars.physics->friction, elapsedSec);
        else if (t.isPhysicsY)
            v = t.start + physicsOffset(_vars.physics->velocityY, _vars.physics->accelerationY,
                                        _vars.physics->friction, elapsedSec);
        else if (t.isColor)
            v = lerpColor(static_cast<unsigned>(t.start), static_cast<unsigned>(t.end), eased);
        else if (t.isFrame)
            v = std::round(lerp(t.start, t.end, eased));
        else
            v = lerp(t.start, t.end, eased);
        _target->setTweenValue(t.name, v);
        if (!targetAlive()) return;
    }
}

void Tween::finish() {
    _done = true;
    if (_vars.onComplete) {
        auto fn = _vars.onComplete;  // the callback may kill or replace this tween
        fn();
    }
}

bool Tween::update(double nowMs) {
    if (_done) return false;
    if (!targetAlive()) {
        _done = true;
        return false;
    }
    double elapsed = (nowMs - _startMs) / 1000.0 - _vars.delay;
    if (elapsed < 0) return true;
    if (!_started || _inFrom) {
        if (!_started) begin();
        _inFrom = false;
        if (_vars.onStart) _vars.onStart();
        if (_done || !targetAlive()) return false;
    }
    if (_duration <= 0) {
        apply(1, 0);
        if (targetAlive() && _vars.onUpdate) _vars.onUpdate();
        // The update may have disposed the target or killed this tween.
        if (!_done && targetAlive()) finish();
        _done = true;
        return false;
    }
    double t;
    bool last = false;
    double motionTime;
    if (_vars.repeat == 0) {
        last = elapsed >= _duration;
        t = last ? 1 : elapsed / _duration;
        motionTime = std::min(elapsed, _duration);
    } else {
        int cycles = static_cast<int>(std::floor(elapsed / _duration));
        if (_vars.repeat > 0 && cycles > _vars.repeat) {
            last = true;
            cycles = _vars.repeat;
            t = 1;
        } else {
            t = (elapsed - cycles * _duration) / _duration;
        }
        while (_cycle < cycles) {
            ++_cycle;
            if (_vars.onRepeat) _vars.onRepeat();
            if (_done || !targetAlive()) return false;
        }
        if (_vars.yoyo && (cycles % 2 == 1)) t = 1 - t;
        motionTime = t * _duration;
    }
    double eased = (t >= 1) ? 1 : (t <= 0 ? 0 : _vars.ease(t));
    apply(eased, motionTime);
    if (!targetAlive()) {
        _done = true;
        return false;
    }
    if (_vars.onUpdate) _vars.onUpdate();
    if (last && !_done) finish();
    return !_done;
}

}  // namespace plat
