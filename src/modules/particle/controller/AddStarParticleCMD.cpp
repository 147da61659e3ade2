#include "modules/particle/controller/AddStarParticleCMD.h"

#include <memory>

#include "GameConfig.h"
#include "modules/screenmanager/model/ScreenManagerModel.h"
#include "modules/screenmanager/view/ScreenManager.h"
#include "modules/sound/controller/events/SoundEvent.h"
#include "modules/sound/model/SoundList.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/display/Image.h"
#include "platform/tween/TweenEngine.h"

namespace qm {

namespace {

double draw(double min, double max) {
    return min + plat::random01() * (max - min);
}

}  // namespace

void AddStarParticleCMD::execute() {
    // Before the main menu sets the texture (the assets are not loaded yet) there is no burst.
    if (!GameConfig::starTexture) return;
    const ParticleEvent& e = event();
    auto& screens = inject<ScreenManagerModel>();
    std::shared_ptr<plat::DisplayObjectContainer> layer =
        screens.manager ? screens.manager->getParticleLayer() : nullptr;
    if (layer)
        burst(*layer, e.pX(), e.pY(), e.amount());
    else
        plat::Log::line("AddStarParticleCMD: no particle layer, the stars are skipped");
    SoundEvent sound(SoundEvent::PLAY, SoundList::STAR_BURST, SOUND_VOLUME, 0);
    dispatch(sound);
}

void AddStarParticleCMD::addStarParticle(int, int) {}

void AddStarParticleCMD::burst(plat::DisplayObjectContainer& layer, int pX, int pY, int amount) {
    auto& tweens = plat::TweenEngine::main();
    for (int i = 0; i < amount; ++i) {
        auto star = std::make_shared<plat::Image>(GameConfig::starTexture);
        star->setAlpha(0);
        star->setTouchable(false);
        layer.addChild(star);
        star->setPosition(pX, pY);
        star->setAlpha(1);

        plat::TweenVars shrink;
        shrink.set("scaleX", END_SCALE).set("scaleY", END_SCALE);
        shrink.delay = SCALE_DELAY;
        tweens.to(star.get(), SCALE_TIME, shrink);

        plat::TweenVars motion;
        motion.physics = plat::PhysicsMotion{draw(MIN_VELOCITY_X, MAX_VELOCITY_X),
                                             draw(MIN_VELOCITY_Y, MAX_VELOCITY_Y), 0, GRAVITY, 0};
        std::weak_ptr<plat::Image> weak = star;
        motion.onComplete = [weak] {
            if (auto s = weak.lock()) s->removeFromParent(true);
        };
        tweens.to(star.get(), MOTION_TIME, motion);
    }
}

}  // namespace qm
