#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/display/Quad.h"
#include "platform/input/TouchEvent.h"
#include "platform/testing/Harness.h"

using namespace plat;
using plat::testing::Harness;

TEST(HarnessTest, StepsTheVirtualClockAndReadsTheTree) {
    Harness h;
    ASSERT_TRUE(h.ok());
    EXPECT_DOUBLE_EQ(Clock::main().now(), 0);
    h.step(3);
    EXPECT_NEAR(Clock::main().now(), 50, 1e-9);
    h.advance(100);
    EXPECT_NEAR(Clock::main().now(), 150, 1e-9);

    auto menu = std::make_shared<Sprite>();
    menu->setName("menu");
    auto play = std::make_shared<Quad>(200, 80);
    play->setName("play");
    play->setPosition(260, 600);
    play->setAlpha(0.5);
    menu->addChild(play);
    h.stage().addChild(menu);
    EXPECT_EQ(h.find("play"), play.get());
    EXPECT_EQ(h.find("nothing"), nullptr);
    std::string tree = h.dumpTree();
    EXPECT_NE(tree.find("Stage"), std::string::npos);
    EXPECT_NE(tree.find("  Sprite \"menu\""), std::string::npos);
    EXPECT_NE(tree.find("    Quad \"play\" at (260, 600) size 200 x 80 alpha 0.5"), std::string::npos);

    int taps = 0;
    play->on<TouchEvent>(TouchEvent::TOUCH, ListenerKey::named(&taps, "t"), [&](TouchEvent& e) {
        if (e.endedOver(play.get())) ++taps;
    });
    h.tap(300, 620);
    h.tap(10, 10);
    EXPECT_EQ(taps, 1);
}

TEST(HarnessTest, EachHarnessStartsFromAFreshClock) {
    {
        Harness h;
        Clock::main().callLater(1000, [] { FAIL() << "a call from an earlier run fired"; });
        h.step();
    }
    Harness h;
    EXPECT_EQ(Clock::main().pendingCount(), 0u);
    h.advance(2000);
}
