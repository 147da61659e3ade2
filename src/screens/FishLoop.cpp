#include "screens/FishLoop.h"

#include "platform/tween/TweenEngine.h"

namespace qm {

void FishLoop::start(const plat::MovieClipPtr& fish) {
    if (!fish || fish->isDisposed()) return;
    fish->setCurrentFrame(0);
    plat::TweenVars loop;
    loop.frame = LAST_FRAME;
    loop.ease = plat::ease::linear;
    // The tween is the clip's own: it cannot outlive it, so a plain pointer is safe here.
    plat::MovieClip* clip = fish.get();
    loop.onComplete = [clip] { start(clip->sharedAs<plat::MovieClip>()); };
    plat::TweenEngine::main().to(clip, LAST_FRAME / FRAMES_PER_SECOND, std::move(loop));
}

}  // namespace qm
