#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "modules/level/model/Directions.h"
#include "modules/pipe/view/Pipe4WayVC.h"
#include "modules/pipe/view/PipeDoubleStraightVC.h"
#include "modules/pipe/view/PipeFinishVC.h"
#include "modules/pipe/view/PipeLVC.h"
#include "modules/pipe/view/PipeStartVC.h"
#include "modules/pipe/view/PipeStraightVC.h"
#include "modules/pipe/view/PipeTCrossVC.h"
#include "modules/sound/model/SoundList.h"
#include "platform/display/Juggler.h"
#include "platform/tween/TweenEngine.h"
#include "support/PipeTestSupport.h"

using namespace qm;
using namespace qm::test;

namespace {

constexpr double PI = std::numbers::pi;
constexpr int L = Directions::LEFT, R = Directions::RIGHT, U = Directions::UP, D = Directions::DOWN;
constexpr FilledFlags ALL{true, true, true, true};
constexpr FilledFlags NONE{false, false, false, false};

// 30 frames at 40 frames per second.
constexpr double FILL_MS = 750;

double angleOf(const PipeBaseVC& v) {
    return v.pipe().rotation();
}

struct PipeBaseVCTest : ::testing::Test {
    PipeFixture f;
};

}  // namespace

TEST_F(PipeBaseVCTest, BareBaseCannotBeInitialised) {
    PipeBaseVC bare;
    EXPECT_THROW(bare.initialize(*f.assets), std::logic_error);
}

TEST_F(PipeBaseVCTest, AnimatedFillReportsStartedThenFilledOnItsClipsEnd) {
    auto t = f.loose<PipeTCrossVC>();
    ViewEvents ev(*t);
    t->playForward(L);
    EXPECT_EQ(ev.lines(), (std::vector<std::string>{"started"}));
    EXPECT_EQ(t->activeFillingDirections, ALL);
    EXPECT_EQ(f.assets->sounds.size(), 1u);
    EXPECT_EQ(f.assets->sounds[0].first.rfind("sounds/Pipe_", 0), 0u);
    EXPECT_DOUBLE_EQ(f.assets->sounds[0].second, 1.5);
    f.run(FILL_MS - 20);
    EXPECT_EQ(ev.count("filled"), 0u);
    f.run(40);
    EXPECT_EQ(ev.lines(), (std::vector<std::string>{"started", "filled 0"}));
    // A single piece is full on every side once any fill completes, whatever its openings.
    EXPECT_EQ(t->filledDirections, ALL);
    EXPECT_EQ(t->activeFillingDirections, NONE);
    const auto& clip = t->anims().at(L);
    EXPECT_EQ(clip->currentFrame(), clip->numFrames() - 1);
    EXPECT_FALSE(plat::Juggler::main().contains(clip.get()));
}

TEST_F(PipeBaseVCTest, InstantFillReportsFilledThenStartedInsideTheCallAndTakesNoMoreUntilDrained) {
    auto t = f.loose<PipeTCrossVC>();
    ViewEvents ev(*t);
    t->playForward(L, true);
    EXPECT_EQ(ev.lines(), (std::vector<std::string>{"filled 0", "started"}));
    EXPECT_EQ(t->filledDirections, ALL);
    EXPECT_EQ(t->activeFillingDirections, ALL);
    EXPECT_TRUE(f.assets->sounds.empty());
    t->playForward(R, true);
    t->playForward(D);
    EXPECT_EQ(ev.lines().size(), 2u);
    t->emptyPipe(L);
    EXPECT_EQ(ev.lines().back(), "empty");
    t->playForward(R, true);
    EXPECT_EQ(ev.lines().back(), "started");
    EXPECT_EQ(ev.count("filled"), 2u);
}

TEST_F(PipeBaseVCTest, FillsThroughSidesWithoutClipOrOfATornDownPieceAreIgnored) {
    // An L (clips under local LEFT and DOWN) at rotation 1 takes water from the real UP side
    // through its local LEFT clip, and none from the real RIGHT side.
    auto l = f.loose<PipeLVC>(1);
    ViewEvents ev(*l);
    l->playForward(R, true);
    EXPECT_TRUE(ev.lines().empty());
    l->playForward(U, true);
    EXPECT_EQ(ev.lines(), (std::vector<std::string>{"filled 2", "started"}));
    EXPECT_EQ(l->anims().at(L)->currentFrame(), l->anims().at(L)->numFrames() - 1);

    auto s = f.loose<PipeStraightVC>();
    ViewEvents sev(*s);
    s->dispose();
    s->playForward(U);
    s->playForward(U, true);
    s->playForward(-1);
    EXPECT_TRUE(sev.lines().empty());
}

TEST_F(PipeBaseVCTest, DrainStopsTheClipAndNoFillReportFollowsEvenOnItsFirstFrame) {
    for (double drainAfter : {0.0, 300.0}) {
        SCOPED_TRACE(drainAfter);
        auto t = f.loose<PipeTCrossVC>();
        ViewEvents ev(*t);
        t->playForward(D);
        f.run(drainAfter);
        const auto& clip = t->anims().at(D);
        t->emptyPipe(D);
        EXPECT_EQ(clip->currentFrame(), 0);
        EXPECT_FALSE(plat::Juggler::main().contains(clip.get()));
        EXPECT_EQ(t->filledDirections, NONE);
        EXPECT_EQ(t->activeFillingDirections, NONE);
        f.run(2000);
        // The drain reports the piece empty (it may turn again); the fill never completes.
        EXPECT_EQ(ev.lines(), (std::vector<std::string>{"started", "empty"}));
    }
}

TEST_F(PipeBaseVCTest, RefillAfterDrainReportsOnceAndEmptyPieceDrainsWithSteamOnly) {
    auto t = f.loose<PipeTCrossVC>();
    ViewEvents ev(*t);
    t->emptyPipe(L);
    EXPECT_TRUE(ev.lines().empty());
    EXPECT_EQ(f.assets->played(SoundList::STEAM), 1u);
    EXPECT_DOUBLE_EQ(t->steamAnim()->alpha(), 1);
    f.run(1100);  // 16 frames at 16 per second
    EXPECT_DOUBLE_EQ(t->steamAnim()->alpha(), 0);
    EXPECT_FALSE(plat::Juggler::main().contains(t->steamAnim().get()));

    t->playForward(L);
    f.run(FILL_MS + 50);
    t->emptyPipe(L);
    t->playForward(R);
    f.run(FILL_MS + 50);
    EXPECT_EQ(ev.lines(), (std::vector<std::string>{"started", "filled 0", "empty", "started", "filled 1"}));
}

TEST_F(PipeBaseVCTest, StartPipeDrainsOnceForItsOneClipUnderFourSides) {
    auto s = f.loose<PipeStartVC>();
    ViewEvents ev(*s);
    s->playForward(U, true);
    s->emptyPipe(U);
    EXPECT_EQ(ev.count("empty"), 1u);
}

TEST_F(PipeBaseVCTest, TapTurnsAreClockwiseQuarterTurnsThatEndSquare) {
    auto t = f.loose<PipeTCrossVC>();
    ViewEvents ev(*t);
    for (int i = 1; i <= 4; ++i) {
        double before = angleOf(*t);
        t->rotatePipeOnClick();
        EXPECT_EQ(t->currentRotation(), static_cast<unsigned>(i % 4));
        f.run(100);
        // Half way the piece has moved clockwise from where it stood.
        double moved = std::remainder(angleOf(*t) - before, 2 * PI);
        EXPECT_GT(moved, 0.05);
        EXPECT_LT(moved, PI / 2);
        f.run(150);
        EXPECT_NEAR(std::remainder(angleOf(*t) - (i % 4) * PI / 2, 2 * PI), 0, 1e-9);
    }
    EXPECT_EQ(ev.count("rotated"), 4u);
    EXPECT_NEAR(angleOf(*t), 0, 1e-9);
    EXPECT_EQ(f.assets->played(SoundList::PIPE_TURN), 4u);
    EXPECT_DOUBLE_EQ(f.assets->sounds.back().second, 0.7);
}

TEST_F(PipeBaseVCTest, QuickTapsGiveOneReportAndStillTurnClockwiseToTheLastRotation) {
    auto t = f.loose<PipeTCrossVC>();
    ViewEvents ev(*t);
    double last = angleOf(*t), travelled = 0;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            f.run(1000.0 / 60);
            double step = std::remainder(angleOf(*t) - last, 2 * PI);
            EXPECT_GE(step, -1e-9);
            travelled += step;
            last = angleOf(*t);
        }
    };
    for (int i = 0; i < 3; ++i) {
        t->rotatePipeOnClick();
        frames(3);
    }
    EXPECT_EQ(t->currentRotation(), 3u);
    frames(20);
    EXPECT_NEAR(travelled, 3 * PI / 2, 1e-9);
    EXPECT_NEAR(std::remainder(angleOf(*t) - 3 * PI / 2, 2 * PI), 0, 1e-9);
    EXPECT_EQ(ev.count("rotated"), 1u);
}

TEST_F(PipeBaseVCTest, SettingTheRotationStoresItModuloFourAndDrawsItAtOnce) {
    auto t = f.loose<PipeTCrossVC>();
    ViewEvents ev(*t);
    t->setCurrentRotation(5);
    EXPECT_EQ(t->currentRotation(), 1u);
    EXPECT_NEAR(angleOf(*t), PI / 2, 1e-12);
    f.run(500);
    EXPECT_TRUE(ev.lines().empty());
    // The rotation rule at the new rotation: the real UP side is the local LEFT side.
    EXPECT_EQ(t->getLocalDirection(U), L);
    EXPECT_EQ(t->getRealDirection(U), R);
}

TEST_F(PipeBaseVCTest, PieceThatMayNotTurnIgnoresTheTapSilently) {
    auto t = f.loose<PipeTCrossVC>();
    t->allowToRotate = false;
    t->rotatePipeOnClick();
    f.run(300);
    EXPECT_EQ(t->currentRotation(), 0u);
    EXPECT_TRUE(f.assets->sounds.empty());
}

TEST_F(PipeBaseVCTest, HurryWarningTogglesOnlyOnChangesAndPulsesEverFaster) {
    auto t = f.loose<PipeTCrossVC>();
    t->hurryEffect(false);
    EXPECT_FALSE(t->isHurryEffectActive());
    EXPECT_FALSE(plat::TweenEngine::main().isTweening(t->basePipeRed().get()));
    t->hurryEffect(true);
    t->hurryEffect(true);
    EXPECT_TRUE(t->isHurryEffectActive());

    // Half-periods of the pulse: 0.3 s falling by 0.04 s a pulse, never under 0.05 s.
    std::vector<double> expected{0.3, 0.26, 0.22, 0.18, 0.14, 0.10, 0.06, 0.05, 0.05};
    for (std::size_t k = 0; k < expected.size(); ++k) {
        auto running = plat::TweenEngine::main().tweensOf(&t->pipe());
        ASSERT_EQ(running.size(), 1u) << k;
        EXPECT_NEAR(running[0]->duration(), expected[k], 1e-9) << k;
        f.run(expected[k] * 2000 + 20);
    }
    EXPECT_GE(f.assets->played(SoundList::PIPE_JITTER), expected.size());

    t->hurryEffect(false);
    EXPECT_FALSE(t->isHurryEffectActive());
    EXPECT_EQ(t->scaleUpDownCounter(), 0);
    f.run(600);
    EXPECT_DOUBLE_EQ(t->basePipeRed()->alpha(), 0);
    EXPECT_DOUBLE_EQ(t->pipe().scaleX(), 1);
}

TEST_F(PipeBaseVCTest, EntranceWaitsByCellAndALockedPieceShowsItsChainOnlyWhenItEnds) {
    auto t = f.place<PipeTCrossVC>(7, 5, 0, true);
    t->startAnimation();
    EXPECT_DOUBLE_EQ(t->pipe().alpha(), 0);
    EXPECT_DOUBLE_EQ(t->pipe().scaleX(), 2);
    f.run(1390);
    EXPECT_DOUBLE_EQ(t->pipe().alpha(), 0);
    f.run(50);
    EXPECT_GT(t->pipe().alpha(), 0);
    EXPECT_FALSE(t->lockImage()->visible());
    f.run(1000);
    EXPECT_DOUBLE_EQ(t->pipe().scaleX(), 1);
    EXPECT_TRUE(t->lockImage()->visible());
    f.run(600);
    EXPECT_DOUBLE_EQ(t->lockImage()->alpha(), 1);
}

TEST_F(PipeBaseVCTest, LockChainRunsNowAndThenOnlyOnLockedPieces) {
    auto locked = f.place<PipeTCrossVC>(0, 0, 0, true);
    auto free = f.place<PipeTCrossVC>(0, 1);
    int runs = 0;
    locked->lockImage()->addEventListener(plat::MovieClip::COMPLETE, plat::ListenerKey::named(this, "c"),
                                          [&](plat::Event&) { ++runs; });
    bool freeRan = false;
    free->lockImage()->addEventListener(plat::MovieClip::COMPLETE, plat::ListenerKey::named(this, "f"),
                                        [&](plat::Event&) { freeRan = true; });
    f.run(60000);
    // First run within 1 to 5 s, then one every 5 to 15 s (each run 1 s).
    EXPECT_GE(runs, 4);
    EXPECT_LE(runs, 12);
    EXPECT_FALSE(freeRan);
}

TEST_F(PipeBaseVCTest, SelectionSkipsLockedAndIrreplaceablePiecesAndWavesFromTheCorner) {
    auto lockedT = f.place<PipeTCrossVC>(0, 0, 0, true);
    auto start = f.place<PipeStartVC>(0, 1);
    auto finish = f.place<PipeFinishVC>(0, 2);
    auto cross = f.place<Pipe4WayVC>(0, 3);
    auto straight = f.place<PipeStraightVC>(2, 3, 1);
    for (auto* p : std::initializer_list<PipeBaseVC*>{lockedT.get(), start.get(), finish.get(), cross.get(),
                                                      straight.get()})
        p->selectModeActivated();
    // d = 0.1 x (2 + 3) + 0.2 = 0.7 s for the straight piece.
    f.run(690);
    EXPECT_DOUBLE_EQ(straight->selectModeEffectBase()->alpha(), 0);
    f.run(30);
    EXPECT_GT(straight->selectModeEffectBase()->alpha(), 0.9);
    f.run(600);
    EXPECT_NEAR(straight->selectModeEffectBase()->alpha(), 0.4, 1e-9);
    // The marker stands upright whatever the piece's turn.
    EXPECT_NEAR(straight->selectModeEffect()->rotation(), -PI / 2, 1e-9);
    f.run(1000);
    EXPECT_DOUBLE_EQ(straight->selectModeEffect()->alpha(), 1);
    EXPECT_TRUE(plat::Juggler::main().contains(straight->selectModeEffect().get()));
    for (auto* p :
         std::initializer_list<PipeBaseVC*>{lockedT.get(), start.get(), finish.get(), cross.get()}) {
        EXPECT_DOUBLE_EQ(p->selectModeEffectBase()->alpha(), 0);
        EXPECT_DOUBLE_EQ(p->selectModeEffect()->alpha(), 0);
    }
    straight->selectModeDeactivated();
    EXPECT_FALSE(plat::Juggler::main().contains(straight->selectModeEffect().get()));
    f.run(400);
    EXPECT_DOUBLE_EQ(straight->selectModeEffect()->alpha(), 0);
    EXPECT_DOUBLE_EQ(straight->selectModeEffectBase()->alpha(), 0);
}

TEST_F(PipeBaseVCTest, DeactivationBeforeTheMarkerStartsCancelsIt) {
    auto straight = f.place<PipeStraightVC>(3, 3);
    straight->selectModeActivated();
    f.run(100);
    straight->selectModeDeactivated();
    f.run(3000);
    EXPECT_DOUBLE_EQ(straight->selectModeEffect()->alpha(), 0);
    EXPECT_DOUBLE_EQ(straight->selectModeEffectBase()->alpha(), 0);
    EXPECT_FALSE(plat::Juggler::main().contains(straight->selectModeEffect().get()));
}

TEST_F(PipeBaseVCTest, WiggleRunsUntilTurnedOffThenSettles) {
    auto t = f.place<PipeTCrossVC>(1, 1);
    t->wigle(false);
    EXPECT_FALSE(t->isWiggleEffectActive());
    t->wigle(true);
    double most = 0;
    for (int i = 0; i < 120; ++i) {
        f.run(1000.0 / 60);
        most = std::max(most, std::abs(t->rotation()));
    }
    EXPECT_GT(most, 0.05);
    EXPECT_LE(most, 0.1 + 1e-9);
    t->wigle(false);
    f.run(100);
    EXPECT_NEAR(t->rotation(), 0, 1e-9);
    f.run(500);
    EXPECT_NEAR(t->rotation(), 0, 1e-9);
}

TEST_F(PipeBaseVCTest, ReplayMarksInRedUntilThePathIsFound) {
    auto t = f.loose<PipeTCrossVC>();
    t->cyanAnim(L);
    EXPECT_DOUBLE_EQ(t->basePipeCyan()->alpha(), 1);
    EXPECT_EQ(t->basePipeCyan()->color(), 0xff0000u);
    f.run(2000);
    EXPECT_DOUBLE_EQ(t->basePipeCyan()->alpha(), 0);
    EXPECT_DOUBLE_EQ(t->basePipeRed()->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(t->pipe().scaleX(), 1);
    t->endNodeFinded();
    f.run(1100);
    EXPECT_DOUBLE_EQ(t->basePipeRed()->alpha(), 0);
}

TEST_F(PipeBaseVCTest, ExplosionThrowsTheInnerPieceOffAndHidesTheWater) {
    auto t = f.place<PipeTCrossVC>(2, 2);
    t->playForward(L, true);
    t->explodePipe();
    f.run(3100);
    EXPECT_GT(t->pipe().y(), 1000);
    EXPECT_NEAR(t->pipe().x(), 150, 1);
    EXPECT_DOUBLE_EQ(t->anims().at(L)->alpha(), 0);
    EXPECT_DOUBLE_EQ(t->x(), 300);
    EXPECT_EQ(f.assets->played(SoundList::PIPE_FLING), 1u);
}

TEST_F(PipeBaseVCTest, TeardownCancelsEverythingAimedAtThePieceAndItsChildren) {
    const std::size_t pendingBefore = plat::Clock::main().pendingCount();
    auto t = f.place<PipeTCrossVC>(1, 2, 0, true);
    auto d = f.place<PipeDoubleStraightVC>(1, 3);
    auto s = f.place<PipeStartVC>(2, 2);
    f.run(20);
    t->selectModeActivated();
    t->wigle(true);
    t->hurryEffect(true);
    t->playForward(L);
    t->startAnimation();
    d->cyanAnim(L);
    d->cyanAnim(U);
    d->endNodeFinded();
    s->playForward(U);
    s->valveAnim(true);
    ViewEvents tev(*t), dev(*d), sev(*s);
    f.run(50);
    EXPECT_GT(plat::TweenEngine::main().activeCount(), 0u);
    for (auto* p : std::initializer_list<PipeBaseVC*>{t.get(), d.get(), s.get()}) p->removeFromParent(true);
    EXPECT_EQ(plat::TweenEngine::main().activeCount(), 0u);
    // The chain's next run and the marker start are gone with the piece.
    EXPECT_EQ(plat::Clock::main().pendingCount(), pendingBefore);
    f.run(20000);
    EXPECT_TRUE(tev.lines().empty());
    EXPECT_TRUE(dev.lines().empty());
    EXPECT_TRUE(sev.lines().empty());
    EXPECT_EQ(plat::Juggler::main().size(), 0u);
}
