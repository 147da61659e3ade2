#include <gtest/gtest.h>

#include <numbers>

#include "modules/level/model/TileTypes.h"
#include "modules/pipe/view/PipeCoinedVC.h"
#include "modules/pipe/view/PipeDeadEndVC.h"
#include "modules/pipe/view/PipeFinishVC.h"
#include "modules/pipe/view/PipeStartVC.h"
#include "modules/pipe/view/PipeTCrossVC.h"
#include "modules/sound/model/SoundList.h"
#include "platform/display/Juggler.h"
#include "platform/tween/TweenEngine.h"
#include "support/PipeTestSupport.h"

using namespace qm;
using namespace qm::test;

namespace {
constexpr int L = Directions::LEFT, R = Directions::RIGHT, U = Directions::UP, D = Directions::DOWN;
constexpr double FILL_MS = 750;

struct BoardPiecesTest : ::testing::Test {
    PipeFixture f;
};
}  // namespace

TEST_F(BoardPiecesTest, PiecesThatTurnOnlyInTheEditorsTakeTheFlagAtInitialisation) {
    for (bool editor : {false, true}) {
        GameConfig::isEditorMode = editor;
        for (unsigned code : {TileTypes::PIPE_DEAD_END, TileTypes::PIPE_START, TileTypes::PIPE_FINISH,
                              TileTypes::PIPE_COINED, TileTypes::PIPE_T_CROSS}) {
            auto p = newPiece(code);
            p->initialize(*f.assets);
            EXPECT_EQ(p->allowToRotate, editor || code == TileTypes::PIPE_T_CROSS) << code << " " << editor;
            EXPECT_EQ(p->type(), code);
        }
    }
}

TEST_F(BoardPiecesTest, FillClipsKeepTheFrameRateReadAtInitialisation) {
    GameConfig::pipeAnimFPS = 16;  // the world map's rate
    auto map = f.place<PipeTCrossVC>(0, 0);
    GameConfig::pipeAnimFPS = 40;  // the play screen's
    auto play = f.place<PipeTCrossVC>(0, 1);
    EXPECT_DOUBLE_EQ(map->anims().at(L)->fps(), 16);
    EXPECT_DOUBLE_EQ(play->anims().at(L)->fps(), 40);
    ViewEvents mev(*map), pev(*play);
    map->playForward(L);
    play->playForward(L);
    f.run(FILL_MS + 50);
    EXPECT_EQ(pev.count("filled"), 1u);
    EXPECT_EQ(mev.count("filled"), 0u);
    f.run(30 * 1000.0 / 16 - FILL_MS);
    EXPECT_EQ(mev.count("filled"), 1u);
}

TEST_F(BoardPiecesTest, TCrossTurnedTwiceTakesWaterFromAboveThroughItsBottomClip) {
    auto t = f.loose<PipeTCrossVC>(2);
    t->playForward(U);
    EXPECT_TRUE(plat::Juggler::main().contains(t->anims().at(D).get()));
    EXPECT_FALSE(plat::Juggler::main().contains(t->anims().at(L).get()));
}

TEST_F(BoardPiecesTest, StartTurnsItsValveForOneSecondBeforeTheWaterRuns) {
    auto s = f.loose<PipeStartVC>(2);
    ViewEvents ev(*s);
    s->playForward(D);
    EXPECT_EQ(f.assets->played(SoundList::VALVE_TURN), 1u);
    f.run(500);
    s->playForward(D);  // a second request restarts the turn; one fill follows
    f.run(990);
    EXPECT_TRUE(ev.lines().empty());
    f.run(30);
    EXPECT_EQ(ev.lines(), (std::vector<std::string>{"started"}));
    EXPECT_NEAR(std::remainder(s->valve()->rotation(), 2 * std::numbers::pi), 0, 1e-9);
    f.run(FILL_MS + 50);
    EXPECT_EQ(ev.lines(), (std::vector<std::string>{"started", "filled 3"}));
    EXPECT_EQ(f.assets->played(SoundList::VALVE_TURN), 2u);
}

TEST_F(BoardPiecesTest, StartFilledAtOnceSkipsTheValveAndTakesAnySide) {
    for (int side : {L, R, U, D}) {
        auto s = f.loose<PipeStartVC>();
        ViewEvents ev(*s);
        s->playForward(side, true);
        EXPECT_EQ(ev.lines(), (std::vector<std::string>{"filled " + std::to_string(side), "started"}));
    }
    EXPECT_EQ(f.assets->played(SoundList::VALVE_TURN), 0u);
}

TEST_F(BoardPiecesTest, StartDrainedDuringItsValveTurnLetsNoWaterIn) {
    auto s = f.loose<PipeStartVC>();
    ViewEvents ev(*s);
    s->playForward(U);
    f.run(400);
    s->emptyPipe(U);
    f.run(3000);
    EXPECT_TRUE(ev.lines().empty());
}

TEST_F(BoardPiecesTest, ValveJittersOnlyWhileAskedAndStopsTheSharedPulse) {
    auto s = f.loose<PipeStartVC>();
    s->valveAnim(false);
    EXPECT_FALSE(s->isValveAnimActive());
    s->valveAnim(true);
    s->valveAnim(true);
    EXPECT_TRUE(s->isValveAnimActive());
    f.run(2000);
    EXPECT_GT(s->scaleUpDownCounter(), 0);
    s->valveAnim(false);
    EXPECT_EQ(s->scaleUpDownCounter(), 0);
    f.run(400);
    EXPECT_DOUBLE_EQ(s->valve()->scaleX(), 1);
    const auto pulses = f.assets->played(SoundList::PIPE_JITTER);
    f.run(3000);
    EXPECT_EQ(f.assets->played(SoundList::PIPE_JITTER), pulses);
}

TEST_F(BoardPiecesTest, ReplayThrowsTheValveFromTheStageTopAndTeardownRemovesItWhereverItIs) {
    auto s = f.place<PipeStartVC>(0, 2);
    s->valveAnim(true);
    auto valve = s->valve();
    s->cyanAnim(U);
    EXPECT_EQ(s->valve(), nullptr);
    EXPECT_EQ(valve->parent(), f.stage.get());
    EXPECT_FALSE(s->isValveAnimActive());
    f.run(1000);
    EXPECT_EQ(valve->parent(), f.stage.get());
    s->removeFromParent(true);
    EXPECT_EQ(valve->parent(), nullptr);
    EXPECT_TRUE(valve->isDisposed());
    EXPECT_EQ(f.stage->numChildren(), 1);  // the root only

    // Left alone, the thrown valve removes itself after its 3 s flight.
    auto s2 = f.place<PipeStartVC>(1, 2);
    auto valve2 = s2->valve();
    s2->cyanAnim(U);
    f.run(3100);
    EXPECT_EQ(valve2->parent(), nullptr);
    EXPECT_EQ(f.stage->numChildren(), 1);
}

TEST_F(BoardPiecesTest, CoinPrizeRestsOnItsShineFrameUnderDirtAndPaysOnceOnTheFirstFill) {
    auto c = f.place<PipeCoinedVC>(1, 1);
    c->addPrize(PipeCoinedVC::COIN);
    ASSERT_TRUE(c->rewardAnim());
    EXPECT_EQ(c->rewardAnim()->currentFrame(), 9);
    EXPECT_DOUBLE_EQ(c->dirt()->y(), 8);
    EXPECT_EQ(c->rewardAnim()->parent(), c.get());
    EXPECT_GT(c->getChildIndex(c->dirt().get()), c->getChildIndex(c->rewardAnim().get()));
    int coins = 0;
    c->addEventListener(PipeCoinedVC::ADD_COIN_TO_SCORE_MODEL, plat::ListenerKey::named(this, "coin"),
                        [&](plat::Event&) { ++coins; });
    // Between shines (every 1 to 6 s) the prize rests on frame 9.
    int shining = 0;
    for (int i = 0; i < 60 * 14; ++i) {
        f.run(1000.0 / 60);
        if (plat::TweenEngine::main().isTweening(c->rewardAnim().get(), "currentFrame"))
            ++shining;
        else
            EXPECT_EQ(c->rewardAnim()->currentFrame(), 9);
    }
    EXPECT_GT(shining, 40);

    c->startAnimation();
    EXPECT_DOUBLE_EQ(c->rewardAnim()->alpha(), 0);
    f.run(1800);
    EXPECT_DOUBLE_EQ(c->rewardAnim()->alpha(), 1);
    EXPECT_DOUBLE_EQ(c->dirt()->alpha(), 1);

    ViewEvents ev(*c);
    c->playForward(c->getRealDirection(U));
    f.run(FILL_MS + 50);
    EXPECT_EQ(coins, 1);
    EXPECT_EQ(f.assets->played(SoundList::COIN_COLLECT_1), 1u);
    EXPECT_FALSE(c->isFirstPlay);
    EXPECT_EQ(ev.count("filled"), 1u);
    f.run(600);
    EXPECT_EQ(c->dirt(), nullptr);
    EXPECT_TRUE(c->rewardAnim()->loop());
    EXPECT_TRUE(plat::Juggler::main().contains(c->rewardAnim().get()));

    // An Undo drains it; the refill pays nothing and plays no coin sound.
    c->emptyPipe(U);
    c->playForward(U);
    f.run(FILL_MS + 50);
    EXPECT_EQ(coins, 1);
    EXPECT_EQ(f.assets->played(SoundList::COIN_COLLECT_1), 1u);
    EXPECT_EQ(ev.count("filled"), 2u);
}

TEST_F(BoardPiecesTest, QuestionMarkPrizeStartsLoopingButPaysNothing) {
    auto c = f.place<PipeCoinedVC>(1, 1);
    c->addPrize(PipeCoinedVC::QMARK);
    EXPECT_DOUBLE_EQ(c->dirt()->y(), 6);
    int coins = 0;
    c->addEventListener(PipeCoinedVC::ADD_COIN_TO_SCORE_MODEL, plat::ListenerKey::named(this, "coin"),
                        [&](plat::Event&) { ++coins; });
    c->playForward(U, true);
    EXPECT_EQ(coins, 0);
    EXPECT_TRUE(c->rewardAnim()->loop());
    c->addPrize("something else");
    EXPECT_EQ(c->rewardType(), PipeCoinedVC::QMARK);
    // Teardown takes the prize off the frame clock with its pending shines.
    c->removeFromParent(true);
    EXPECT_EQ(plat::Juggler::main().size(), 0u);
    EXPECT_EQ(plat::Clock::main().pendingCount(), 0u);
}
