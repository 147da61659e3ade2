#include "screens/transitions/CrossFadeScreenTransition.h"

#include "platform/tween/TweenEngine.h"
#include "screens/ScreenBase.h"

namespace qm {

CrossFadeScreenTransition::CrossFadeScreenTransition(std::shared_ptr<ScreenBase> fromScreen,
                                                     std::shared_ptr<ScreenBase> toScreen, double time,
                                                     std::function<void()> onComplete)
    : TransitionBase(std::move(fromScreen), std::move(toScreen), time, std::move(onComplete)) {
    auto& tweens = plat::TweenEngine::main();
    _to->setAlpha(0);
    // The leaving tween is created first, so when both end in one frame the exit runs first.
    if (_from) {
        plat::TweenVars out;
        out.set("alpha", 0);
        out.onComplete = [from = _from] { from->didExitScene(); };
        tweens.to(_from.get(), _time, std::move(out));
    }
    plat::TweenVars in;
    in.set("alpha", 1);
    in.onComplete = [to = _to, done = _onComplete] {
        to->didEnterScene();
        if (done) done();
    };
    tweens.to(_to.get(), _time, std::move(in));
}

}  // namespace qm
