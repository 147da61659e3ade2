#include "screens/transitions/ScreenTransition.h"

#include "platform/core/Log.h"
#include "screens/transitions/CrossFadeScreenTransition.h"
#include "screens/transitions/FadeScreenTransition.h"
#include "screens/transitions/InstantScreenTransition.h"
#include "screens/transitions/SlideDownScreenTransition.h"
#include "screens/transitions/SlideLeftScreenTransition.h"
#include "screens/transitions/SlideRightScreenTransition.h"
#include "screens/transitions/SlideUpScreenTransition.h"

namespace qm {

ScreenTransition::ScreenTransition(double time, std::function<void()> callback, std::string transitionType,
                                   plat::EaseFn easing)
    : _time(time),
      _type(transitionType.empty() ? INSTANT : std::move(transitionType)),
      _easing(easing ? std::move(easing) : plat::EaseFn(plat::ease::expoInOut)),
      _callback(std::move(callback)) {}

bool ScreenTransition::isKnownType(const std::string& t) {
    return t == FADE || t == CROSS_FADE || t == SLIDE_RIGHT || t == SLIDE_LEFT || t == SLIDE_UP ||
           t == SLIDE_DOWN || t == INSTANT;
}

void ScreenTransition::start(const ScreenBasePtr& fromScreen, const ScreenBasePtr& toScreen) {
    auto callback = _callback;
    auto done = [callback] {
        if (callback) callback();
    };
    if (_type == FADE) {
        FadeScreenTransition(fromScreen, toScreen, _time, done);
    } else if (_type == CROSS_FADE) {
        CrossFadeScreenTransition(fromScreen, toScreen, _time, done);
    } else if (_type == SLIDE_RIGHT) {
        SlideRightScreenTransition(fromScreen, toScreen, _time, done);
    } else if (_type == SLIDE_LEFT) {
        SlideLeftScreenTransition(fromScreen, toScreen, _time, done);
    } else if (_type == SLIDE_UP) {
        SlideUpScreenTransition(fromScreen, toScreen, _time, done);
    } else if (_type == SLIDE_DOWN) {
        SlideDownScreenTransition(fromScreen, toScreen, _time, done);
    } else {
        if (_type != INSTANT)
            plat::Log::line("Unknown screen transition \"" + _type + "\"; running " + INSTANT + " instead");
        InstantScreenTransition(fromScreen, toScreen, _time, done);
    }
}

}  // namespace qm
