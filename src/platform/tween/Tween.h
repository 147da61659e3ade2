#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Trackable.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweenable.h"

namespace plat {

class TweenEngine;

// What a new tween of the same target does to the running ones.
enum class Overwrite {
    None,  // both run
    Auto,  // the new one takes over the properties it shares with running tweens
    All,   // the new one ends every running tween of the target
};

// Physics motion: position = start + v t + a t^2 / 2 (pixels, seconds); friction slows the
// velocity by that fraction per 1/60 s.
struct PhysicsMotion {
    double velocityX = 0, velocityY = 0;
    double accelerationX = 0, accelerationY = 0;
    double friction = 0;
};

// The description of one tween (TweenEngine::to / from).
struct TweenVars {
    std::vector<std::pair<std::string, double>> props;
    double delay = 0;  // seconds
    EaseFn ease;       // none: quadratic ease-out
    int repeat = 0;    // extra cycles; -1 for ever
    bool yoyo = false;
    Overwrite overwrite = Overwrite::None;
    std::function<void()> onStart, onUpdate, onComplete, onRepeat;

    // Plug-ins.
    std::optional<double> frame;           // "currentFrame", whole frames
    std::optional<double> shortRotation;   // "rotation" in radians, the shortest way round
    std::optional<unsigned> tint;          // "color" 0xRRGGBB, channel by channel
    std::optional<double> volume;          // "volume" of a sound channel
    std::optional<PhysicsMotion> physics;  // "x" and "y", linear in time

    TweenVars& set(std::string property, double value) {
        props.emplace_back(std::move(property), value);
        return *this;
    }
};

// One running tween. Held by the engine until it ends; handles may be kept to kill it.
class Tween {
  public:
    Tween(Tweenable* target, double durationSec, TweenVars vars, double startMs);

    Tweenable* target() const { return _target; }
    double duration() const { return _duration; }
    bool isActive() const { return !_done; }
    bool hasStarted() const { return _started; }
    // Ends the tween; with complete, the end values are set and onComplete runs.
    void kill(bool complete = false);
    // Drops the named properties (overwriting).
    void dropProperties(const std::vector<std::string>& names);
    std::vector<std::string> propertyNames() const;

  private:
    friend class TweenEngine;
    struct Track {
        std::string name;
        double start = 0;
        double end = 0;
        bool isColor = false;
        bool isFrame = false;
        bool isPhysicsX = false, isPhysicsY = false;
    };

    // Returns false once done.
    bool update(double nowMs);
    void begin();
    void apply(double eased, double elapsedSec);
    void finish();
    bool targetAlive() const { return _life.alive(); }

    Tweenable* _target;
    LifeGuard _life;
    double _duration;
    TweenVars _vars;
    double _startMs;
    std::vector<Track> _tracks;
    bool _started = false;
    bool _done = false;
    bool _inFrom = false;
    int _cycle = 0;
};

}  // namespace plat
