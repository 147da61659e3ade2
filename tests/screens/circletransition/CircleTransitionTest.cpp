#include <gtest/gtest.h>

#include <memory>

#include "GameConfig.h"
#include "modules/resources/controller/BootstrapResources.h"
#include "modules/resources/controller/events/AssetEvent.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/framework/Context.h"
#include "platform/input/TouchEvent.h"
#include "platform/testing/Harness.h"
#include "screens/circletransition/controller/BootstrapCircleTransition.h"
#include "screens/circletransition/controller/CircleTransitionMed.h"
#include "screens/circletransition/controller/events/CircleTransitionEvent.h"
#include "screens/circletransition/view/CircleTransitionVC.h"

using namespace qm;
using plat::testing::Harness;

namespace {

int g_initialized = 0;

// The overlay as it is wired: counts its initialisations.
struct CountingOverlay : CircleTransitionVC {
    void initialize(IAssetModel& m) override {
        ++g_initialized;
        CircleTransitionVC::initialize(m);
    }
};

// An overlay that does build its mask, to see what the tweens would do with one.
struct MaskedOverlay : CircleTransitionVC {
    void initialize(IAssetModel&) override {
        buildMask(plat::Texture::solid(100, 100, 0xffffffff, "circle"));
    }
    void build() { buildMask(plat::Texture::solid(100, 100, 0xffffffff, "circle")); }
};

struct CircleTransitionTest : ::testing::Test {
    void SetUp() override {
        GameConfig::resetForLaunch();
        g_initialized = 0;
        root = h.stage().addChild(std::make_shared<plat::Sprite>());
        context.setContextView(root);
        context.commandMap().execute<BootstrapResources>();
        context.commandMap().execute<BootstrapCircleTransition>();
        context.mediatorMap().mapView<CountingOverlay, CircleTransitionMed>();
    }
    void TearDown() override { GameConfig::resetForLaunch(); }
    void send(const std::string& type, int x = -1, int y = -1) {
        CircleTransitionEvent e(type, x, y);
        context.dispatch(e);
    }

    Harness h{Harness::Options{720, 960, 720}};
    plat::Context context;
    std::shared_ptr<plat::Sprite> root;
};

TEST_F(CircleTransitionTest, OnTopItShowsNothingAndTouchesReachTheScreenBelow) {
    auto screen = root->addChild(std::make_shared<plat::Quad>(720, 960, 0x336699));
    int touches = 0;
    screen->addEventListener(plat::TouchEvent::TOUCH, plat::ListenerKey::named(this, "t"),
                             [&](plat::Event&) { ++touches; });
    auto overlay = root->addChild(std::make_shared<CountingOverlay>());
    EXPECT_TRUE(context.mediatorMap().hasMediatorForView(*overlay));
    EXPECT_EQ(g_initialized, 0) << "waits for the assets";
    h.step();
    const std::uint32_t before = h.pixelAtStage(360, 480);
    h.tap(360, 480);
    h.tap(10, 10);
    EXPECT_EQ(touches, 4);

    // The load ends: initialised once, still empty; the requests change nothing.
    AssetEvent loaded(AssetEvent::PERMANENT_ASSETS_LOADED);
    context.dispatch(loaded);
    EXPECT_EQ(g_initialized, 1);
    EXPECT_EQ(overlay->numChildren(), 0);
    send(CircleTransitionEvent::CLOSE, 100, 100);
    h.advance(600);
    send(CircleTransitionEvent::OPEN);
    h.advance(600);
    EXPECT_FALSE(overlay->hasMask());
    EXPECT_EQ(overlay->numChildren(), 0);
    EXPECT_TRUE(overlay->visible());
    EXPECT_EQ(h.pixelAtStage(360, 480), before);
    h.tap(360, 480);
    EXPECT_EQ(touches, 6);
}

TEST_F(CircleTransitionTest, AMediatorAfterTheLoadInitialisesAtOnceAndTakesTheCentre) {
    GameConfig::permanentAssetsLoaded = true;
    auto overlay = root->addChild(std::make_shared<CountingOverlay>());
    EXPECT_EQ(g_initialized, 1);
    send(CircleTransitionEvent::SET_COORDINATE, 120, 340);
    EXPECT_EQ(overlay->xPoint, 120);
    EXPECT_EQ(overlay->yPoint, 340);
}

TEST_F(CircleTransitionTest, WithAMaskTheCircleOpensFramedAndThenHides) {
    auto overlay = root->addChild(std::make_shared<MaskedOverlay>());
    overlay->build();
    overlay->xPoint = 200;
    overlay->yPoint = 300;
    overlay->tweenMaskClose(-1, 400);
    EXPECT_TRUE(overlay->visible());
    EXPECT_DOUBLE_EQ(overlay->mask()->x(), 200);
    EXPECT_DOUBLE_EQ(overlay->mask()->y(), 400);
    h.advance(600);
    EXPECT_NEAR(overlay->mask()->scaleX(), 0.1, 1e-9);
    // The mask is 10 x 10 around (200, 400): each rectangle reaches 2 under its edge.
    const auto& f = overlay->frame();
    EXPECT_NEAR(f[0]->height(), 395 + 2, 1e-6);
    EXPECT_NEAR(f[1]->width(), 195 + 2, 1e-6);
    EXPECT_NEAR(f[2]->x(), 205 - 2, 1e-6);
    EXPECT_NEAR(f[2]->width(), 720 - 205 + 2, 1e-6);
    EXPECT_NEAR(f[3]->y(), 405 - 2, 1e-6);
    EXPECT_NEAR(f[3]->height(), GameConfig::RESOLUTION.y - 405 + 2, 1e-6);

    overlay->tweenMaskOpen();
    EXPECT_DOUBLE_EQ(overlay->mask()->x(), 200);
    EXPECT_DOUBLE_EQ(overlay->mask()->y(), 300);
    h.advance(250);
    EXPECT_GT(overlay->mask()->scaleX(), 0.1);
    EXPECT_TRUE(overlay->visible());
    // The frame follows every step.
    EXPECT_NEAR(f[0]->height(), overlay->mask()->getBounds(overlay.get()).y + 2, 1e-6);
    h.advance(300);
    EXPECT_NEAR(overlay->mask()->scaleX(), 7, 1e-9);
    EXPECT_FALSE(overlay->visible());
}

}  // namespace
