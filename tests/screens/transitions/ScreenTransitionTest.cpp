#include "screens/transitions/ScreenTransition.h"

#include <gtest/gtest.h>

#include "GameConfig.h"
#include "modules/screenmanager/view/ScreenManager.h"
#include "platform/core/Log.h"
#include "support/TestScreens.h"

using namespace qm;
using namespace qmtest;

namespace {

struct ScreenTransitionTest : ::testing::Test {
    void SetUp() override {
        GameConfig::resetForLaunch();
        // A viewport of 900 x 1200 native pixels for the slides.
        ScreenManager probe;
        probe.resizeViewport(900, 1200);
        from = harness.root->addChild(std::make_shared<TestScreen>("A", false, 720, 960));
        to = harness.root->addChild(std::make_shared<TestScreen>("B", false, 720, 960));
        hookLog().clear();
    }
    // Runs a transition and returns when it completed, in ms (-1: not within 3 s).
    double runUntilDone(const std::string& type, bool withLeaving) {
        bool done = false;
        ScreenTransition t(
            1,
            [&] {
                done = true;
                hookLog().push_back("done");
            },
            type);
        double start = plat::Clock::main().now();
        t.start(withLeaving ? from : nullptr, to);
        while (!done && plat::Clock::main().now() - start < 3000) harness.run(10);
        return done ? plat::Clock::main().now() - start : -1;
    }
    StageHarness harness;
    std::shared_ptr<TestScreen> from, to;
};

struct EndState {
    const char* type;
    double duration;             // ms, with a leaving screen
    double durationAlone;        // ms, without one
    double fromX, fromY, fromA;  // where the leaving screen ends
};

TEST_F(ScreenTransitionTest, EveryTypeEndsInPlaceWithExitThenEnterThenCompletion) {
    const EndState table[] = {
        {"ScreenTransition_Instant", 0, 0, 0, 0, 1},
        {"ScreenTransition_Fade", 1000, 500, 0, 0, 0},
        {"ScreenTransition_CrosFade", 1000, 1000, 0, 0, 0},
        {"ScreenTransition_SlideRight", 1000, 1000, 900, 0, 1},
        {"ScreenTransition_SlideLeft", 1000, 1000, -720, 0, 1},
        {"ScreenTransition_SlideUp", 1000, 1000, 0, -960, 1},
        {"ScreenTransition_SlideDown", 1000, 1000, 0, 1200, 1},
    };
    for (const EndState& e : table) {
        for (bool withLeaving : {true, false}) {
            SCOPED_TRACE(std::string(e.type) + (withLeaving ? " with a leaving screen" : " alone"));
            for (auto& s : {from, to}) {
                s->setPosition(0, 0);
                s->setAlpha(1);
            }
            hookLog().clear();
            double took = runUntilDone(e.type, withLeaving);
            double expected = withLeaving ? e.duration : e.durationAlone;
            // Completion on the first frame at or after the expected time.
            EXPECT_GE(took, expected);
            EXPECT_LT(took, expected + 11);
            EXPECT_DOUBLE_EQ(to->x(), 0);
            EXPECT_DOUBLE_EQ(to->y(), 0);
            EXPECT_DOUBLE_EQ(to->alpha(), 1);
            if (withLeaving) {
                EXPECT_DOUBLE_EQ(from->x(), e.fromX);
                EXPECT_DOUBLE_EQ(from->y(), e.fromY);
                EXPECT_DOUBLE_EQ(from->alpha(), e.fromA);
                EXPECT_EQ(hookLog(), (std::vector<std::string>{"A.exit", "B.enter", "done"}));
            } else {
                EXPECT_EQ(hookLog(), (std::vector<std::string>{"B.enter", "done"}));
            }
            // didExitScene took the leaving screen off; put it back for the next row.
            harness.root->addChild(from);
        }
    }
}

TEST_F(ScreenTransitionTest, InstantCompletesInsideStart) {
    bool done = false;
    ScreenTransition t(
        1, [&] { done = true; }, ScreenTransition::INSTANT);
    t.start(from, to);
    EXPECT_TRUE(done);
    EXPECT_EQ(hookLog(), (std::vector<std::string>{"A.exit", "B.enter"}));
}

TEST_F(ScreenTransitionTest, FadesStartTheEnteringScreenAtAlphaZero) {
    for (const char* type : {"ScreenTransition_Fade", "ScreenTransition_CrosFade"}) {
        to->setAlpha(1);
        ScreenTransition(1, {}, type).start(from, to);
        EXPECT_DOUBLE_EQ(to->alpha(), 0) << type;
        harness.run(1100);
        harness.root->addChild(from);
        from->setAlpha(1);
    }
}

// No easing is handed on: every tween runs with the engine's default quadratic ease-out, so
// half way through in time a tween is three quarters of the way there.
TEST_F(ScreenTransitionTest, TweensUseTheDefaultEaseOut) {
    ScreenTransition(1, {}, ScreenTransition::CROSS_FADE).start(from, to);
    harness.run(500);
    EXPECT_NEAR(to->alpha(), 0.75, 1e-9);
    EXPECT_NEAR(from->alpha(), 0.25, 1e-9);
    harness.run(600);
    harness.root->addChild(from);
    from->setAlpha(1);

    ScreenTransition(1, {}, ScreenTransition::SLIDE_RIGHT).start(from, to);
    harness.run(500);
    EXPECT_NEAR(to->x(), -720 * 0.25, 1e-9);
    EXPECT_NEAR(from->x(), 900 * 0.75, 1e-9);
}

TEST_F(ScreenTransitionTest, FadeTakesTwoHalves) {
    ScreenTransition(1, {}, ScreenTransition::FADE).start(from, to);
    harness.run(490);
    EXPECT_TRUE(hookLog().empty());
    harness.run(20);
    EXPECT_EQ(hookLog(), (std::vector<std::string>{"A.exit"}));
    EXPECT_LT(to->alpha(), 0.05);
    harness.run(250);
    EXPECT_GT(to->alpha(), 0);
    EXPECT_LT(to->alpha(), 1);
}

TEST_F(ScreenTransitionTest, EmptyTypeIsInstantAndAnUnknownTypeFallsBackToInstant) {
    EXPECT_EQ(ScreenTransition(1).type(), ScreenTransition::INSTANT);
    plat::Log::Capture log;
    bool done = false;
    ScreenTransition t(
        1, [&] { done = true; }, "ScreenTransition_Spin");
    t.start(from, to);
    EXPECT_TRUE(done);
    EXPECT_EQ(hookLog(), (std::vector<std::string>{"A.exit", "B.enter"}));
    EXPECT_TRUE(log.contains("ScreenTransition_Spin"));
}

}  // namespace
