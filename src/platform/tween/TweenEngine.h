#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/tween/Tween.h"

namespace plat {

// Runs every tween off one clock. A tween never touches a target that is gone (targets that
// are Trackable are checked before each step) or disposed (display objects kill their tweens).
class TweenEngine {
  public:
    static TweenEngine& main();

    explicit TweenEngine(Clock& clock);
    ~TweenEngine();
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    // Tweens from the current values to those of `vars`. A duration of zero or less (with no
    // delay) completes at once.
    std::shared_ptr<Tween> to(Tweenable* target, double durationSec, TweenVars vars);
    // Sets the values of `vars` now and tweens back to the current ones.
    std::shared_ptr<Tween> from(Tweenable* target, double durationSec, TweenVars vars);

    // A one-shot call after `seconds`, cancelled with killDelayedCallsTo(owner).
    CallId delayedCall(double seconds, std::function<void()> fn, const void* owner,
                       const Trackable* life = nullptr);
    void killDelayedCallsTo(const void* owner) { _clock.cancelAll(owner); }

    void killTweensOf(const Tweenable* target, bool complete = false);
    // Kills only the tweens of `target` that drive one of `properties`.
    void killTweensOf(const Tweenable* target, const std::vector<std::string>& properties);
    bool isTweening(const Tweenable* target) const;
    // Whether a tween past its delay drives this property of the target.
    bool isTweening(const Tweenable* target, std::string_view property) const;
    std::vector<std::shared_ptr<Tween>> tweensOf(const Tweenable* target) const;
    std::size_t activeCount() const;
    void killAll();

    // Steps every tween to the clock's time (the frame handler calls it).
    void update();

  private:
    void add(const std::shared_ptr<Tween>& t);
    void ensureHooked();

    Clock& _clock;
    std::vector<std::shared_ptr<Tween>> _tweens;
    CallId _frameHandler = 0;
    bool _updating = false;
};

}  // namespace plat
