#include <gtest/gtest.h>

#include "modules/pipe/view/PipeWorldUnlockVC.h"
#include "modules/sound/model/SoundList.h"
#include "platform/core/Log.h"
#include "support/PipeTestSupport.h"

using namespace qm;
using namespace qm::test;

namespace {
constexpr int L = Directions::LEFT, R = Directions::RIGHT;

struct PipeWorldUnlockVCTest : ::testing::Test {
    PipeFixture f;
    int taps = 0;
    std::shared_ptr<PipeWorldUnlockVC> gate(int totalStar, int userStars, int column = 3, int world = 1) {
        auto g = std::make_shared<PipeWorldUnlockVC>();
        g->totalStar = totalStar;
        g->worldId = world;
        g->columnIndex = column;
        g->isLevelSelectScreen = true;
        g->setPosition(column * 120 + 60, 600);
        f.board->addChild(g);
        // As on the world map, which locks its pieces once built.
        PipeEvent lockAll(PipeEvent::LOCK_ALL_PIPES, -1, -1, -1);
        f.dispatch(lockAll);
        g->updateStarAndCoin(userStars, 80);
        g->addEventListener(PipeWorldUnlockVC::UNLOCK_CLICKED, plat::ListenerKey::named(this, "t"),
                            [this](plat::Event&) { ++taps; });
        return g;
    }
    void tapPointer(PipeWorldUnlockVC& g) {
        auto& c = *g.unlockContainer();
        plat::Point at = c.localToGlobal({c.pivotX(), c.pivotY()});
        f.tap(at.x, at.y);
    }
};
}  // namespace

TEST_F(PipeWorldUnlockVCTest, AnimatedFillRisesToTheShareOfStarsAndReportsWhenTheStarsAreMet) {
    struct Case {
        int need, have;
        double height;
        bool reports;
    };
    // Stars met, exactly or with more than needed, report, so the map's water passes the gate.
    // A gate asking for no star shows no water, whatever the player holds, and counts as met.
    for (const Case& c : std::vector<Case>{{60, 45, 90, false},
                                           {60, 59, 118, false},
                                           {60, 60, 120, true},
                                           {60, 75, 120, true},
                                           {0, 0, 0, true},
                                           {0, 5, 0, true},
                                           {7, 2, 34, false}}) {
        SCOPED_TRACE(std::to_string(c.have) + " of " + std::to_string(c.need));
        auto g = gate(c.need, c.have);
        ViewEvents ev(*g);
        g->playForward(R);
        EXPECT_DOUBLE_EQ(g->water()->alpha(), 1);
        EXPECT_EQ(f.assets->sounds.back().first.rfind("sounds/Pipe_", 0), 0u);
        f.run(1490);
        EXPECT_TRUE(ev.lines().empty());
        f.run(30);
        EXPECT_DOUBLE_EQ(g->waterHeight(), c.height);
        EXPECT_NEAR(g->topGlow()->scaleY(), c.height / 120, 1e-9);
        EXPECT_DOUBLE_EQ(g->topGlow()->alpha(), c.height > 10 ? 1 : 0);
        EXPECT_EQ(ev.lines(), c.reports ? std::vector<std::string>{"filled 1"} : std::vector<std::string>{});
        // The gate never reports a start or a drain.
        EXPECT_EQ(ev.count("started"), 0u);
        g->removeFromParent(true);
    }
}

TEST_F(PipeWorldUnlockVCTest, InstantFillIsFullAndReportsInsideTheCall) {
    auto g = gate(60, 10);
    EXPECT_EQ(g->worldLabel()->text(), "World 2");
    EXPECT_EQ(g->countLabel()->text(), "10/60");
    ViewEvents ev(*g);
    g->playForward(L, true);
    EXPECT_EQ(ev.lines(), (std::vector<std::string>{"filled 0"}));
    EXPECT_DOUBLE_EQ(g->waterHeight(), 120);
    EXPECT_DOUBLE_EQ(g->water()->alpha(), 1);
    EXPECT_DOUBLE_EQ(g->bottomGlow()->alpha(), 1);
    EXPECT_EQ(g->worldLabel(), nullptr);
    EXPECT_EQ(g->countLabel(), nullptr);
    EXPECT_EQ(g->star(), nullptr);
}

TEST_F(PipeWorldUnlockVCTest, PointerStandsMirroredOnTheRightNearTheLeftEdge) {
    auto near = gate(60, 0, 1);
    auto far = gate(60, 0, 2);
    near->addUnlockPop();
    far->addUnlockPop();
    EXPECT_DOUBLE_EQ(near->unlockContainer()->x(), 230);
    EXPECT_DOUBLE_EQ(near->unlockImage()->scaleX(), -1);
    EXPECT_DOUBLE_EQ(far->unlockContainer()->x(), -110);
    EXPECT_DOUBLE_EQ(far->unlockImage()->scaleX(), 1);
    EXPECT_DOUBLE_EQ(near->unlockImageText()->x(), far->unlockImageText()->x() + 30);
    EXPECT_DOUBLE_EQ(far->unlockContainer()->y(), 60);
    EXPECT_DOUBLE_EQ(far->unlockContainer()->scaleX(), 0.1);
    f.run(1050);
    EXPECT_NEAR(far->unlockContainer()->scaleX(), 1, 1e-9);
    EXPECT_DOUBLE_EQ(far->unlockContainer()->alpha(), 1);
    tapPointer(*far);
    EXPECT_EQ(taps, 1);
    f.tap(*far);  // the bottle itself
    EXPECT_EQ(taps, 1);
}

TEST_F(PipeWorldUnlockVCTest, UnlockFillsUpAfterTheEffectReplacingTheRunningRise) {
    auto g = gate(60, 60);
    ViewEvents ev(*g);
    g->playForward(R);
    g->addUnlockPop();
    f.run(1100);
    g->unlocked();
    EXPECT_EQ(f.assets->played(SoundList::WORLD_UNLOCK), 1u);
    tapPointer(*g);
    EXPECT_EQ(taps, 0);
    f.run(990);
    EXPECT_EQ(ev.lines(), (std::vector<std::string>{}));
    f.run(30);
    EXPECT_EQ(ev.lines(), (std::vector<std::string>{"star"}));
    f.run(170);
    EXPECT_EQ(ev.lines(), (std::vector<std::string>{"star"}));
    f.run(40);
    EXPECT_EQ(ev.lines(), (std::vector<std::string>{"star", "filled 1"}));
    EXPECT_DOUBLE_EQ(g->waterHeight(), 120);
    EXPECT_EQ(g->unlockContainer()->parent(), nullptr);
    EXPECT_EQ(g->worldLabel()->parent(), nullptr);
    f.run(2000);
    EXPECT_EQ(ev.count("filled"), 1u);
    tapPointer(*g);
    EXPECT_EQ(taps, 0);
}

TEST_F(PipeWorldUnlockVCTest, UnlockWithoutPointerOrEarlierFillDoesNothing) {
    plat::Log::Capture log;
    auto unreached = gate(10, 0);
    unreached->addUnlockPop();
    ViewEvents ev1(*unreached);
    unreached->unlocked();
    auto noPointer = gate(10, 0, 4);
    noPointer->playForward(L);
    ViewEvents ev2(*noPointer);
    noPointer->unlocked();
    f.run(3000);
    EXPECT_TRUE(ev1.lines().empty());
    EXPECT_TRUE(ev2.lines().empty());
    EXPECT_EQ(f.assets->played(SoundList::WORLD_UNLOCK), 0u);
    EXPECT_EQ(log.count("PipeWorldUnlockVC"), 2u);
}

TEST_F(PipeWorldUnlockVCTest, TeardownCancelsThePendingBurstAndTheRise) {
    auto g = gate(60, 60);
    ViewEvents ev(*g);
    g->playForward(R);
    g->addUnlockPop();
    g->unlocked();
    f.run(500);
    g->removeFromParent(true);
    f.run(3000);
    EXPECT_TRUE(ev.lines().empty());
    EXPECT_EQ(plat::Clock::main().pendingCount(), 0u);
}
