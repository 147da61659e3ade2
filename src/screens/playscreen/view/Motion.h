#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "platform/display/DisplayObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenEngine.h"

namespace qm::motion {

using Props = std::initializer_list<std::pair<const char*, double>>;

// A tween of the main engine towards `props` (no easing named: quadratic ease-out).
inline std::shared_ptr<plat::Tween> to(plat::DisplayObject& target, double seconds, Props props,
                                       std::function<void()> onComplete = {}, plat::EaseFn ease = {},
                                       double delay = 0) {
    plat::TweenVars vars;
    for (const auto& [name, value] : props) vars.set(name, value);
    vars.ease = std::move(ease);
    vars.delay = delay;
    vars.onComplete = std::move(onComplete);
    return plat::TweenEngine::main().to(&target, seconds, std::move(vars));
}

// The same at even speed.
inline std::shared_ptr<plat::Tween> linear(plat::DisplayObject& target, double seconds, Props props,
                                           std::function<void()> onComplete = {}, double delay = 0) {
    return to(target, seconds, props, std::move(onComplete), plat::ease::linear, delay);
}

// A one-shot call after `seconds`, dropped when `owner` is disposed or gone.
inline plat::CallId later(plat::DisplayObject& owner, double seconds, std::function<void()> fn) {
    return plat::TweenEngine::main().delayedCall(seconds, std::move(fn), &owner, &owner);
}

// Takes an object off its parent and disposes it (the end of a short-lived effect).
inline std::function<void()> removal(const std::shared_ptr<plat::DisplayObject>& object) {
    std::weak_ptr<plat::DisplayObject> weak = object;
    return [weak] {
        if (auto o = weak.lock()) o->removeFromParent(true);
    };
}

}  // namespace qm::motion
