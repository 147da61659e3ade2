#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "GameConfig.h"
#include "modules/particle/controller/BootstrapParticle.h"
#include "modules/particle/controller/events/ParticleEvent.h"
#include "modules/screenmanager/model/ScreenManagerModel.h"
#include "modules/screenmanager/view/ScreenManager.h"
#include "modules/sound/controller/events/SoundEvent.h"
#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/display/Image.h"
#include "platform/framework/Context.h"
#include "platform/tween/TweenEngine.h"
#include "screens/transitions/ScreenTransition.h"
#include "support/TestScreens.h"

using namespace qm;

namespace {

struct StarParticleTest : ::testing::Test {
    void SetUp() override {
        plat::Clock::main().reset();
        plat::TweenEngine::main().killAll();
        GameConfig::resetForLaunch();
        context.commandMap().execute<BootstrapParticle>();
        context.eventDispatcher().addEventListener(
            SoundEvent::PLAY, plat::ListenerKey::named(this, "sound"), [this](plat::Event& e) {
                auto& s = dynamic_cast<SoundEvent&>(e);
                sounds.emplace_back(s.soundName(), s.volume(), s.loop());
            });
    }
    void TearDown() override {
        plat::TweenEngine::main().killAll();
        GameConfig::resetForLaunch();
        plat::Clock::main().reset();
    }
    plat::DisplayObjectContainer& layer() {
        return *context.injector().get<ScreenManagerModel>().manager->getParticleLayer();
    }
    void burst(int x, int y, int amount = 30) {
        ParticleEvent e(ParticleEvent::ADD_STAR, x, y, amount);
        context.dispatch(e);
    }
    // Advances the clock to `ms` after the burst, in frames.
    void runTo(double ms) {
        while (elapsed + 16 < ms) plat::Clock::main().advance(16), elapsed += 16;
        plat::Clock::main().advance(ms - elapsed);
        elapsed = ms;
    }
    plat::Image& star(int i) { return dynamic_cast<plat::Image&>(*layer().getChildAt(i)); }

    plat::Context context;
    std::vector<std::tuple<std::string, double, unsigned>> sounds;
    double elapsed = 0;
};

TEST_F(StarParticleTest, NothingBeforeTheStarTextureIsSet) {
    burst(100, 200);
    EXPECT_EQ(layer().numChildren(), 0);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(StarParticleTest, ABurstThrowsItsStarsAndPlaysItsSoundOnce) {
    GameConfig::starTexture = plat::Texture::solid(32, 32, 0xffee00ff, "burst-star");
    burst(100, 200);
    ASSERT_EQ(layer().numChildren(), 30);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(star(i).texture(), GameConfig::starTexture);
        EXPECT_DOUBLE_EQ(star(i).x(), 100);
        EXPECT_DOUBLE_EQ(star(i).y(), 200);
        EXPECT_DOUBLE_EQ(star(i).alpha(), 1);
        EXPECT_FALSE(star(i).touchable());
    }
    using S = std::tuple<std::string, double, unsigned>;
    EXPECT_EQ(sounds, (std::vector<S>{{"sounds/Starburst.mp3", 1.5, 0}}));

    // No stars, still the sound; three together sound three times.
    burst(0, 0, 0);
    EXPECT_EQ(layer().numChildren(), 30);
    EXPECT_EQ(sounds.size(), 2u);
    burst(10, 10);
    burst(20, 10);
    burst(30, 10);
    EXPECT_EQ(layer().numChildren(), 120);
    EXPECT_EQ(sounds.size(), 5u);
}

TEST_F(StarParticleTest, AStarFliesFallsShrinksAndGoes) {
    GameConfig::starTexture = plat::Texture::solid(32, 32, 0xffee00ff, "burst-star");
    // Straight up at full speed, then one to the far right at rest.
    plat::Random::main().pushFixed(0.5);
    plat::Random::main().pushFixed(0.0);
    plat::Random::main().pushFixed(0.999999);
    plat::Random::main().pushFixed(0.999999);
    burst(300, 500, 2);
    ASSERT_EQ(layer().numChildren(), 2);
    std::weak_ptr<plat::DisplayObject> first = layer().getChildAt(0);
    plat::Image& up = star(0);
    plat::Image& side = star(1);

    runTo(500);
    EXPECT_NEAR(up.x(), 300, 1e-6);
    EXPECT_NEAR(up.y(), 500 - 150, 1e-6) << "rises 150 in 0.5 s";
    EXPECT_NEAR(side.x(), 300 + 125, 0.01);
    EXPECT_NEAR(side.y(), 500 + 150, 0.01);
    EXPECT_DOUBLE_EQ(up.scaleX(), 1) << "the shrink waits 1 s";
    EXPECT_DOUBLE_EQ(up.alpha(), 1);

    runTo(1000);
    EXPECT_NEAR(up.y(), 500, 1e-6) << "back through its start after 1 s";
    EXPECT_DOUBLE_EQ(up.scaleX(), 1);

    runTo(2000);
    // Quadratic ease-out: half way through the shrink, three quarters done.
    EXPECT_NEAR(up.scaleX(), 1 - 0.8 * 0.75, 1e-6);
    EXPECT_NEAR(up.scaleY(), up.scaleX(), 1e-12);
    EXPECT_DOUBLE_EQ(up.alpha(), 1);

    runTo(2990);
    EXPECT_EQ(layer().numChildren(), 2);
    EXPECT_GT(up.y(), 2000) << "far below the screen";
    EXPECT_NEAR(up.scaleX(), 0.2, 0.01);

    runTo(3010);
    EXPECT_EQ(layer().numChildren(), 0) << "the layer is empty again";
    EXPECT_TRUE(first.expired()) << "each star is disposed";
    EXPECT_EQ(plat::TweenEngine::main().activeCount(), 0u);
}

TEST_F(StarParticleTest, OverlappingBurstsEachLastThreeSeconds) {
    GameConfig::starTexture = plat::Texture::solid(32, 32, 0xffee00ff, "burst-star");
    burst(100, 100);
    runTo(1000);
    burst(200, 100);
    EXPECT_EQ(layer().numChildren(), 60);
    runTo(3010);
    EXPECT_EQ(layer().numChildren(), 30) << "the first burst went after its 3 s";
    runTo(4010);
    EXPECT_EQ(layer().numChildren(), 0);
}

TEST_F(StarParticleTest, StarsFlyOverAPopupAndThroughAScreenChange) {
    qmtest::StageHarness stage;
    context.setContextView(stage.root);
    context.mediatorMap().mapView<qmtest::TestScreen, qmtest::TestScreenMed>();
    ScreenManager& manager = *context.injector().get<ScreenManagerModel>().manager;
    manager.setDisplay(stage.root);
    manager.show(std::make_shared<qmtest::TestScreen>("A"), 1, ScreenTransition::INSTANT);
    GameConfig::starTexture = plat::Texture::solid(32, 32, 0xffee00ff, "burst-star");
    burst(100, 100);
    manager.showPopup(std::make_shared<qmtest::TestPopup>("P", 400, 300));
    auto next = std::make_shared<qmtest::TestScreen>("B");
    manager.show(next, 1, ScreenTransition::CROSS_FADE);
    runTo(1500);
    ASSERT_EQ(manager.displayedScreen(), next) << "the change has run";
    EXPECT_EQ(layer().numChildren(), 30) << "the change leaves the stars flying";
    EXPECT_GT(manager.root()->getChildIndex(manager.getParticleLayer().get()),
              manager.root()->getChildIndex(manager.windowLayer().get()))
        << "above the popups";
    runTo(3010);
    EXPECT_EQ(layer().numChildren(), 0);
}

}  // namespace
