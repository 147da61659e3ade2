/*
 * Runs the prize wheel from the reward check that opens it to the button that closes it, with
 * chance replaced by queued draws. WheelShown queues the draws, dispatches the check and keeps the
 * popup. After that the order is fixed: spin() turns the wheel to its stop, a run of 500 ms lets
 * it snap to the middle of its segment, and toResult() waits for the result panel. The last two
 * tests need no level and try the constructor's draw and the segment lookup directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "controls/StateButton.h"
#include "modules/level/controller/events/GameEngineEvent.h"
#include "modules/powerup/model/PowerUpTypes.h"
#include "modules/screenmanager/model/ScreenManagerModel.h"
#include "platform/core/Random.h"
#include "platform/display/Image.h"
#include "platform/text/TextField.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Scale9Image.h"
#include "screens/popups/wheeloffortune/controller/events/WheelEvent.h"
#include "screens/popups/wheeloffortune/view/PopupWheelOfFortuneVC.h"
#include "support/LevelRoadFixture.h"

using namespace qm;
using namespace qm::test;
using Strings = std::vector<std::string>;

namespace {

constexpr double PI = std::numbers::pi;

// A level whose reward pipe has just opened the wheel, as the reward check does it.
struct WheelShown : LevelRoadFixture {
    // forced: the 30 % draw; else a start in segment k and a spin of 15 + extra degrees a frame.
    explicit WheelShown(bool forced, int k = 0, double extra = 0) {
        makeWorlds({3});
        startLevel(0, 0);
        setCoins(10);
        auto& random = plat::Random::main();
        // Draws are used up in the order queued, and the popup takes them while the reward event
        // is handled, so they must be in place first. The first decides whether the wheel is
        // fixed: 0.7 does, 0.69 does not.
        random.pushFixed(forced ? 0.7 : 0.69);
        if (!forced) {
            // The start is a share of a full turn: k = 5 gives 5.5 / 8 = 0.6875, and 0.6875 * 360
            // = 247.5 degrees, the middle of segment 5.
            random.pushFixed((k + 0.5) / 8);
            random.pushFixed(extra);
        }
        events.clear();
        GameEngineEvent reward(GameEngineEvent::CHECK_FOR_PIPE_REWARD);
        dispatch(reward);
        wheel = top<PopupWheelOfFortuneVC>();
    }
    // SPIN!, then until the wheel has stopped.
    void spin(double frameMs = plat::testing::Harness::FRAME_MS) {
        wheel->spinButton()->trigger();
        // The wheel need not turn at once after the press, so isSpinning is first asked 500 ms
        // later. The cap of 2000 steps ends a wheel that never stops; even at 1000 / 144 ms a step
        // it allows almost 14 s, while 306 frames take 5.1 s.
        plat::Clock::main().advance(500);
        for (int i = 0; i < 2000 && wheel->isSpinning(); ++i) plat::Clock::main().advance(frameMs);
    }
    // Until the result panel stands.
    void toResult() { run(400 + 400 + 100 + 1600); }
    std::shared_ptr<PopupWheelOfFortuneVC> wheel;
};

}  // namespace

TEST(WheelOfFortune, TheRewardCheckOpensItPausedAndAtRest) {
    WheelShown f(false, 5);
    ASSERT_NE(f.wheel, nullptr);
    EXPECT_EQ(f.eventsOf({"PauseEvent", "DbEvent", "ScreenPopupEvent"}),
              (Strings{"PauseEvent_Trigger true", "DbEvent_SaveGame",
                       "ScreenPopupEvent_ShowPopup ScreenManagerModel_Popup_WheelOfFortune"}));
    EXPECT_TRUE(f.engine().isPaused());
    EXPECT_TRUE(f.user().isRewardUsed(0, 0));
    EXPECT_FALSE(f.wheel->closeButton()->visible());
    EXPECT_DOUBLE_EQ(f.wheel->panel()->width(), 600);
    EXPECT_NEAR(f.wheel->panel()->height(), f.wheel->spinButton()->y() + f.wheel->spinButton()->height() + 60,
                1e-9);
    EXPECT_NEAR(f.wheel->angle(), 5 * 45 + 22.5, 1e-6);  // the middle of segment k
    EXPECT_EQ(f.wheel->flashFrame()->alpha(), 0);
    EXPECT_FALSE(f.wheel->flashCenter()->touchable());
}

TEST(WheelOfFortune, TheForcedSpinAlwaysEndsOnTheEmptySegment) {
    WheelShown f(true);
    EXPECT_TRUE(f.wheel->isForced());
    EXPECT_NEAR(f.wheel->angle(), 22.5, 1e-6);
    f.spin();
    EXPECT_EQ(f.wheel->spinFrames(), 306);
    EXPECT_EQ(f.wheel->tickCount(), 53);
    // From 22.5 to 211.05 the wheel makes six full turns and 188.55 degrees, crossing 6 * 8 + 4 =
    // 52 segment edges; the tick count is one higher.
    EXPECT_NEAR(f.wheel->angle(), 211.05, 1e-3);
    // Segment 4 covers 180 to 225 degrees, and its middle is 4 * 45 + 22.5 = 202.5.
    EXPECT_EQ(f.wheel->resultIndex(), 4);
    EXPECT_EQ(f.assets->played("sounds/Wheel_Click.mp3"), 53u);
    f.run(500);  // the snap: 0.2 s later, 0.2 s long, back to the segment's middle
    EXPECT_NEAR(f.wheel->angle(), 202.5, 1e-3);
    EXPECT_EQ(f.wheel->flashCenter()->color(), 0xE83E3Du);
    f.toResult();
    ASSERT_NE(f.wheel->resultPanel(), nullptr);
    EXPECT_EQ(f.wheel->resultTitle()->text(), "IMPOSSIBRUUU!");
    EXPECT_EQ(f.wheel->resultName()->text(), "Better Luck Next Time");
    EXPECT_EQ(f.wheel->resultButton()->text(), "Close");
    EXPECT_EQ(f.assets->played("sounds/Wheel_Lose.mp3"), 1u);
    f.events.clear();
    f.wheel->resultButton()->trigger();
    EXPECT_EQ(
        f.eventsOf({"CoinEvent", "PowerupEvent", "ScreenPopupEvent", "PauseEvent", "wheelEvent"}),
        (Strings{"ScreenPopupEvent_ClosePopup", "PauseEvent_Trigger false", "wheelEvent_wheelDismissed"}));
    EXPECT_FALSE(f.engine().isPaused());
    EXPECT_EQ(f.manager().popupCount(), 0u);
}

// The turn depends only on the speed, the landing only on it and the start.
TEST(WheelOfFortune, AStartAndASpeedAlwaysLandOnTheSameSegment) {
    struct Row {
        int k;
        double extra;
        int frames, ticks, segment;
    };
    // In each row (k + ticks - 1) % 8 is the segment: k = 3 with 55 ticks gives 57 % 8 = 1. The
    // first and last rows share a speed, so both take 300 frames and move on two segments.
    const Row rows[] = {{0, 0.0, 300, 51, 2},  {1, 0.25, 305, 53, 5}, {3, 0.5, 310, 55, 1},
                        {5, 0.75, 315, 56, 4}, {7, 0.99, 320, 58, 0}, {4, 0.0, 300, 51, 6}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.k) + " " + std::to_string(r.extra));
        WheelShown f(false, r.k, r.extra);
        EXPECT_FALSE(f.wheel->isForced());
        f.spin();
        EXPECT_EQ(f.wheel->spinFrames(), r.frames);
        EXPECT_EQ(f.wheel->tickCount(), r.ticks);
        EXPECT_EQ(f.wheel->resultIndex(), r.segment);
    }
}

// Fixed 60 Hz steps: a slower or faster display lands the same way.
TEST(WheelOfFortune, TheSpinIsTheSameAtAnyFrameRate) {
    // One advance covers two steps at 30 Hz, three at 50 ms and less than half a step at 144 Hz,
    // so time left over has to be carried to the next advance for the count to come out at 306.
    for (double frameMs : {1000.0 / 30, 1000.0 / 60, 1000.0 / 144, 50.0}) {
        SCOPED_TRACE(frameMs);
        WheelShown f(true);
        f.spin(frameMs);
        EXPECT_EQ(f.wheel->spinFrames(), 306);
        EXPECT_EQ(f.wheel->tickCount(), 53);
        EXPECT_NEAR(f.wheel->angle(), 211.05, 1e-3);
    }
}

TEST(WheelOfFortune, EachSegmentPaysItsPrize) {
    struct Row {
        int segment;
        const char* name;
        const char* trail;  // what the bus hears first
        int coins;          // balance after, from 10
        int type, count;    // power-up bought, or -1
    };
    // Coins start at 10, so 5x Coins ends at 15, while a power-up leaves the balance alone and
    // brings its count to 4.
    const Row rows[] = {
        {0, "1x Coin", "CoinEvent_Add 1", 11, -1, 0},
        {1, "1x Undo", "PowerupEvent_Buy 2,1", 10, PowerUpTypes::UNDO, 4},
        {2, "5x Coins", "CoinEvent_Add 5", 15, -1, 0},
        {3, "1x 4-Way", "PowerupEvent_Buy 3,1", 10, PowerUpTypes::CROSS, 4},
        {4, "Better Luck Next Time", "", 10, -1, 0},
        {5, "1x Freeze", "PowerupEvent_Buy 0,1", 10, PowerUpTypes::FREEZE, 4},
        {6, "3x Coins", "CoinEvent_Add 3", 13, -1, 0},
        {7, "1x Time", "PowerupEvent_Buy 1,1", 10, PowerUpTypes::ADDITIONAL_TIME, 4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // At 15 degrees a frame a spin moves the wheel on by two segments.
        WheelShown f(false, (r.segment + 6) % 8, 0.0);
        // Adding 6 steps back two segments without going below zero: segment 0 is reached from 6,
        // as (6 + 2) % 8 = 0.
        f.spin();
        ASSERT_EQ(f.wheel->resultIndex(), r.segment);
        f.run(500);
        f.toResult();
        EXPECT_EQ(f.wheel->resultName()->text(), r.name);
        EXPECT_EQ(f.wheel->resultTitle()->text(), r.segment == 4 ? "IMPOSSIBRUUU!" : "YOU WIN!");
        EXPECT_EQ(f.wheel->resultButton()->text(), r.segment == 4 ? "Close" : "Collect");
        // The panel has dropped to the middle of the popup.
        EXPECT_NEAR(f.wheel->resultPanel()->y(), f.wheel->panel()->height() / 2, 1);
        f.events.clear();
        f.tap(*f.wheel->resultButton());
        Strings expected;
        if (*r.trail) expected.push_back(r.trail);
        expected.insert(expected.end(), {"ScreenPopupEvent_ClosePopup", "PauseEvent_Trigger false",
                                         "wheelEvent_wheelDismissed"});
        EXPECT_EQ(
            f.eventsOf({"CoinEvent_Add", "PowerupEvent_Buy", "ScreenPopupEvent", "PauseEvent", "wheelEvent"}),
            expected);
        EXPECT_EQ(f.eventsOf({"CoinEvent_Remove"}), Strings{});
        EXPECT_EQ(f.user().getUserCoins(), r.coins);
        if (r.type >= 0) {
            EXPECT_EQ(f.powerUps().getPowerUpWithType(r.type)->count, r.count);
        }
        // The dismissal reached the mediator after the close; it leaves with the frame.
        f.run(50);
        EXPECT_EQ(f.context.mediatorMap().mediatorCount(), 0u);
    }
}

TEST(WheelOfFortune, ASecondSpinDoesNothing) {
    WheelShown f(true);
    f.wheel->spinButton()->trigger();
    EXPECT_FALSE(f.wheel->spinButton()->enabled());
    EXPECT_DOUBLE_EQ(f.wheel->spinButton()->alpha(), 0.5);
    f.run(300);
    f.tap(*f.wheel->spinButton());
    f.wheel->spinButton()->setEnabled(true);  // even a re-enabled button spins only once
    f.wheel->spinButton()->trigger();
    // The spin may not have begun yet, and isSpinning alone would then end the loop at once;
    // waiting for the first frame prevents that.
    for (int i = 0; i < 2000 && (f.wheel->isSpinning() || f.wheel->spinFrames() == 0); ++i)
        plat::Clock::main().advance(plat::testing::Harness::FRAME_MS);
    EXPECT_EQ(f.wheel->spinFrames(), 306);
    EXPECT_EQ(f.wheel->tickCount(), 53);
}

TEST(WheelOfFortune, TheTickerSwingsToThirtyDegreesAndBack) {
    WheelShown f(true);
    f.wheel->spinButton()->trigger();
    plat::Clock::main().advance(500);
    double lowest = 0;
    for (int i = 0; i < 2000 && (f.wheel->isSpinning() || i < 5); ++i) {
        // Quarter frames sample the swing finely enough to meet its lowest point within 0.001 rad;
        // the ticker swings towards negative rotation.
        plat::Clock::main().advance(plat::testing::Harness::FRAME_MS / 4);
        lowest = std::min(lowest, f.wheel->ticker()->rotation());
    }
    EXPECT_NEAR(lowest, -PI / 6, 1e-3);
    f.run(300);
    EXPECT_NEAR(f.wheel->ticker()->rotation(), 0, 1e-6);
}

TEST(WheelOfFortune, AboutThreeInTenWheelsAreFixed) {
    // The seed makes the 4000 draws repeatable. The tolerance allows 1080 to 1320 fixed wheels
    // around the expected 1200, about four standard deviations either way.
    plat::Random::main().seed(1234);
    int forced = 0;
    const int n = 4000;
    for (int i = 0; i < n; ++i) forced += PopupWheelOfFortuneVC().isForced() ? 1 : 0;
    EXPECT_NEAR(forced / double(n), 0.3, 0.03);
}

TEST(WheelOfFortune, SegmentsAreReadFromAnyRotation) {
    // Several values sit just beside an edge. Negative angles wrap by a full turn: -135.1 is
    // 224.9, which lies in segment 4, and -0.1 is 359.9, in segment 7.
    const std::pair<double, int> rows[] = {
        {0, 0},      {44.9, 0},   {45.01, 1},        {179.9, 3}, {180.1, 4},      {-0.1, 7},
        {-135.1, 4}, {-179.9, 4}, {359.99 - 360, 7}, {22.5, 0},  {202.5 - 360, 4}};
    for (auto [degrees, segment] : rows)
        EXPECT_EQ(PopupWheelOfFortuneVC::segmentAt(degrees * PI / 180), segment) << degrees;
}
