#include <gtest/gtest.h>

#include "platform/display/Quad.h"
#include "platform/input/TouchEvent.h"
#include "platform/testing/Harness.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/ScrollContainer.h"

using namespace plat;
using plat::testing::Harness;

namespace {
// The world map's shape: 720 x 5880 of content in a 720 x 960 view.
struct ScrollContainerTest : ::testing::Test {
    Harness h{Harness::Options{360, 480, 720}};
    ScrollContainerPtr scroll = std::make_shared<ScrollContainer>(720, 960);
    std::shared_ptr<Quad> map = std::make_shared<Quad>(720, 5880, 0x336633);

    void SetUp() override {
        ASSERT_TRUE(h.ok());
        ASSERT_DOUBLE_EQ(h.stage().stageHeight(), 960);
        scroll->setThrowEnabled(false);
        scroll->addChild(map);
        h.stage().addChild(scroll);
    }
};
}  // namespace

TEST_F(ScrollContainerTest, ContentGoesInsideAndPositionsAreSettable) {
    EXPECT_EQ(map->parent(), scroll->content().get());
    EXPECT_DOUBLE_EQ(scroll->maxVerticalScrollPosition(), 5880 - 960);
    EXPECT_DOUBLE_EQ(scroll->maxHorizontalScrollPosition(), 0);
    scroll->setVerticalScrollPosition(scroll->maxVerticalScrollPosition());  // start at the bottom
    EXPECT_DOUBLE_EQ(map->localToGlobal({0, 5820}).y, 5820 - 4920);
    // The view, not the content, is what the container measures.
    EXPECT_DOUBLE_EQ(scroll->width(), 720);
    EXPECT_DOUBLE_EQ(scroll->height(), 960);
}

TEST_F(ScrollContainerTest, DraggingFollowsTheFingerAndStopsAtTheEdges) {
    scroll->setVerticalScrollPosition(4920);
    h.drag(300, 400, 300, 700, 6);  // finger down by 300: content follows, position drops
    EXPECT_NEAR(scroll->verticalScrollPosition(), 4620, 1e-9);
    h.drag(300, 700, 300, 100, 6);  // up by 600, but the bottom is at 4920
    EXPECT_NEAR(scroll->verticalScrollPosition(), 4920, 1e-9);
    scroll->setVerticalScrollPosition(100);
    h.drag(300, 100, 300, 900, 8);
    EXPECT_NEAR(scroll->verticalScrollPosition(), 0, 1e-9);
    // Horizontal is off: sideways drags do nothing.
    h.drag(600, 500, 100, 500, 6);
    EXPECT_NEAR(scroll->horizontalScrollPosition(), 0, 1e-9);
}

TEST_F(ScrollContainerTest, ScrollingSwitchedOffMidDragStopsFollowing) {
    scroll->setVerticalScrollPosition(2000);
    h.touchBegin(300, 300);
    h.touchMove(300, 350);
    h.touchMove(300, 400);
    EXPECT_NEAR(scroll->verticalScrollPosition(), 1900, 1e-9);
    scroll->setVerticalScrollEnabled(false);
    h.touchMove(300, 600);
    EXPECT_NEAR(scroll->verticalScrollPosition(), 1900, 1e-9);
    scroll->setVerticalScrollEnabled(true);
    h.touchMove(300, 650);  // from where the finger is now, no jump
    EXPECT_NEAR(scroll->verticalScrollPosition(), 1850, 1e-9);
    h.touchEnd(300, 650);
}

TEST_F(ScrollContainerTest, ADragIsNotATapOnWhatItStartedOn) {
    auto node = std::make_shared<Quad>(120, 120, 0xffffff);
    node->setPosition(300, 2300);
    scroll->addChild(node);
    scroll->setVerticalScrollPosition(2000);
    int taps = 0;
    node->on<TouchEvent>(TouchEvent::TOUCH, ListenerKey::named(&taps, "tap"), [&](TouchEvent& e) {
        if (e.endedOver(node.get())) ++taps;
    });
    h.tap(350, 350);
    EXPECT_EQ(taps, 1);
    // The content moves with the finger, so the release is still over the node: not a tap.
    h.drag(350, 320, 350, 380, 4);
    EXPECT_EQ(taps, 1);
    // A wobble below the threshold is still a tap (the node now shows at 360 to 480).
    h.touchBegin(350, 400);
    h.touchMove(350, 404);
    h.touchEnd(350, 404);
    EXPECT_EQ(taps, 2);
    EXPECT_NEAR(scroll->verticalScrollPosition(), 1940, 1e-9);
}

TEST_F(ScrollContainerTest, TweenedPositionMovesTheContent) {
    TweenVars v;
    v.set("verticalScrollPosition", 1000);
    v.ease = [](double t) { return t; };
    TweenEngine::main().to(scroll.get(), 1, v);
    h.advance(500);
    EXPECT_NEAR(scroll->verticalScrollPosition(), 500, 1e-6);
    EXPECT_NEAR(scroll->content()->y(), -500, 1e-6);
    h.advance(600);
    EXPECT_NEAR(scroll->verticalScrollPosition(), 1000, 1e-6);
}

TEST_F(ScrollContainerTest, ThrowCarriesOnAfterReleaseAndStopsAtTheEdge) {
    scroll->setThrowEnabled(true);
    scroll->setVerticalScrollPosition(300);
    h.drag(300, 600, 300, 300, 6);  // upwards, 50 per frame
    double released = scroll->verticalScrollPosition();
    EXPECT_NEAR(released, 600, 1e-9);
    EXPECT_TRUE(scroll->isThrowing());
    h.step(5);
    EXPECT_GT(scroll->verticalScrollPosition(), released);
    h.advance(600 * Harness::FRAME_MS);
    EXPECT_FALSE(scroll->isThrowing());
    EXPECT_LE(scroll->verticalScrollPosition(), scroll->maxVerticalScrollPosition());
    // A new touch stops a throw at once.
    scroll->setVerticalScrollPosition(300);
    h.drag(300, 600, 300, 300, 6);
    h.touchBegin(300, 300);
    double held = scroll->verticalScrollPosition();
    h.step(10);
    EXPECT_DOUBLE_EQ(scroll->verticalScrollPosition(), held);
    h.touchEnd(300, 300);
}

TEST_F(ScrollContainerTest, ScaledContainerAndHitsOutsideTheView) {
    scroll->setScale(0.5);
    scroll->setPosition(360, 0);
    scroll->setVerticalScrollPosition(1000);
    h.drag(500, 200, 500, 300, 4);  // 100 on stage is 200 in the container
    EXPECT_NEAR(scroll->verticalScrollPosition(), 800, 1e-9);
    // Content outside the view is not there to touch.
    EXPECT_EQ(h.stage().hitTest({100, 100}), &h.stage());
    EXPECT_EQ(h.stage().hitTest({500, 100}), map.get());
    EXPECT_EQ(h.stage().hitTest({500, 700}), &h.stage());  // below the 480-high view
}
