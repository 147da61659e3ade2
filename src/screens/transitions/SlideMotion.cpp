#include "screens/transitions/SlideMotion.h"

#include "modules/screenmanager/view/ScreenManager.h"
#include "platform/tween/TweenEngine.h"
#include "screens/ScreenBase.h"

namespace qm::slide {

void run(const std::shared_ptr<ScreenBase>& from, const std::shared_ptr<ScreenBase>& to, double time,
         const std::string& axis, double toStart, double fromEnd, const std::function<void()>& onComplete) {
    auto& tweens = plat::TweenEngine::main();
    to->setTweenValue(axis, toStart);
    if (from) {
        plat::TweenVars out;
        out.set(axis, fromEnd);
        out.onComplete = [from] { from->didExitScene(); };
        tweens.to(from.get(), time, std::move(out));
    }
    plat::TweenVars in;
    in.set(axis, 0);
    in.onComplete = [to, onComplete] {
        to->didEnterScene();
        if (onComplete) onComplete();
    };
    tweens.to(to.get(), time, std::move(in));
}

double viewportWidth() {
    return ScreenManager::viewport().width;
}
double viewportHeight() {
    return ScreenManager::viewport().height;
}

}  // namespace qm::slide
