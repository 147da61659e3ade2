#include "screens/transitions/FadeScreenTransition.h"

#include "platform/tween/TweenEngine.h"
#include "screens/ScreenBase.h"

namespace qm {

namespace {

void fadeIn(const std::shared_ptr<ScreenBase>& to, double time, const std::function<void()>& done) {
    plat::TweenVars in;
    in.set("alpha", 1);
    in.onComplete = [to, done] {
        to->didEnterScene();
        if (done) done();
    };
    plat::TweenEngine::main().to(to.get(), time, std::move(in));
}

}  // namespace

FadeScreenTransition::FadeScreenTransition(std::shared_ptr<ScreenBase> fromScreen,
                                           std::shared_ptr<ScreenBase> toScreen, double time,
                                           std::function<void()> onComplete)
    : TransitionBase(std::move(fromScreen), std::move(toScreen), time / 2, std::move(onComplete)) {
    _to->setAlpha(0);
    if (!_from) {
        fadeIn(_to, _time, _onComplete);
        return;
    }
    plat::TweenVars out;
    out.set("alpha", 0);
    out.onComplete = [from = _from, to = _to, half = _time, done = _onComplete] {
        from->didExitScene();
        fadeIn(to, half, done);
    };
    plat::TweenEngine::main().to(_from.get(), _time, std::move(out));
}

}  // namespace qm
