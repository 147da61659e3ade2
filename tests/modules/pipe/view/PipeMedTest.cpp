#include <gtest/gtest.h>

#include "modules/level/controller/events/GameEngineEvent.h"
#include "modules/level/controller/events/GameEngineTimerEvent.h"
#include "modules/level/controller/events/HurryUpEvent.h"
#include "modules/level/controller/events/UnlockWorldEvent.h"
#include "modules/level/model/GameEngineModel.h"
#include "modules/level/model/WorldModel.h"
#include "modules/particle/controller/events/ParticleEvent.h"
#include "modules/pipe/view/PipeCoinedVC.h"
#include "modules/pipe/view/PipeLevelVC.h"
#include "modules/pipe/view/PipeMed.h"
#include "modules/pipe/view/PipeStartVC.h"
#include "modules/pipe/view/PipeStraightVC.h"
#include "modules/pipe/view/PipeTCrossVC.h"
#include "modules/pipe/view/PipeWorldUnlockVC.h"
#include "modules/screenmanager/controller/events/ScreenPopupEvent.h"
#include "modules/sound/model/SoundList.h"
#include "modules/user/controller/events/CoinEvent.h"
#include "modules/user/model/UserModel.h"
#include "screens/popups/unlockworld/model/PopupUnlockWorldDataVO.h"
#include "support/BoardText.h"
#include "support/PipeTestSupport.h"

using namespace qm;
using namespace qm::test;

namespace {
constexpr int L = Directions::LEFT, U = Directions::UP, D = Directions::DOWN;
constexpr double FILL_MS = 750;

struct PipeMedTest : ::testing::Test {
    PipeFixture f;
    PipeMed* med(PipeBaseVC& v) {
        return dynamic_cast<PipeMed*>(f.context.mediatorMap().retrieveMediator(v));
    }
    void send(const std::string& type, int row = -1, int column = -1, int side = -1) {
        PipeEvent e(type, row, column, side);
        f.dispatch(e);
    }
    void sendPlain(const std::string& type) {
        plat::Event e(type);
        f.dispatch(e);
    }
    void tick(unsigned remaining) {
        auto data = std::make_shared<GameEngineTimeDataVO>();
        data->timerCount = remaining;
        GameEngineTimerEvent e(GameEngineTimerEvent::UPDATE_TIME, data);
        f.dispatch(e);
    }
    UserModel& user() { return f.context.injector().get<UserModel>(); }
    // Gives the player `stars` stars in total.
    void giveStars(int stars) {
        for (int i = 0; stars > 0; ++i, stars -= 3) user().setStarCount(0, i, std::min(stars, 3));
    }
};
}  // namespace

TEST_F(PipeMedTest, RegistrationInitialisesThePieceWithAFreshIdAndTapsOn) {
    auto a = f.place<PipeTCrossVC>(0, 0);
    auto b = f.place<PipeTCrossVC>(0, 1);
    EXPECT_EQ(a->type(), TileTypes::PIPE_T_CROSS);
    EXPECT_GT(b->id, a->id);
    ASSERT_NE(med(*a), nullptr);
    EXPECT_TRUE(med(*a)->answersTaps());
}

TEST_F(PipeMedTest, AddressedEventsReachOnlyTheirCell) {
    auto target = f.place<PipeTCrossVC>(2, 4);
    auto swapped = f.place<PipeTCrossVC>(4, 2);
    ViewEvents tev(*target), sev(*swapped);
    send(PipeEvent::FILL_PIPE, 2, 4, L);
    EXPECT_EQ(tev.lines(), (std::vector<std::string>{"started"}));
    EXPECT_TRUE(sev.lines().empty());
    EXPECT_EQ(f.bus(), (std::vector<std::string>{"PipeEvent_pipeStartedToFill 2 4"}));
    f.run(FILL_MS + 50);
    EXPECT_EQ(f.bus().back(), "PipeEvent_pipeFilled 2 4 0");

    send(PipeEvent::START_HURRY, 4, 2);
    EXPECT_TRUE(swapped->isHurryEffectActive());
    EXPECT_FALSE(target->isHurryEffectActive());
    send(PipeEvent::START_WIGGLE, 2, 4);
    EXPECT_TRUE(target->isWiggleEffectActive());
    EXPECT_FALSE(swapped->isWiggleEffectActive());
    send(PipeEvent::EMPTY_PIPE, 2, 4, L);
    EXPECT_EQ(tev.lines().back(), "empty");
    EXPECT_EQ(sev.count("empty"), 0u);
}

TEST_F(PipeMedTest, FillReportCarriesThePiecesFlagsAndTheEntrySide) {
    auto t = f.place<PipeTCrossVC>(1, 1);
    std::optional<FilledFlags> reported;
    int entry = -2;
    f.context.eventDispatcher().on<PipeEvent>(PipeEvent::PIPE_FILLED, plat::ListenerKey::named(this, "f"),
                                              [&](PipeEvent& e) {
                                                  reported = e.filledDirections();
                                                  entry = e.filledInputDir();
                                                  EXPECT_EQ(e.realDirection(), -1);
                                              });
    send(PipeEvent::FILL_PIPE, 1, 1, D);
    f.run(FILL_MS + 50);
    ASSERT_TRUE(reported);
    EXPECT_EQ(*reported, (FilledFlags{true, true, true, true}));
    EXPECT_EQ(entry, D);
}

TEST_F(PipeMedTest, TapsTurnUntilWaterComesAndAgainAfterTheDrain) {
    auto t = f.place<PipeTCrossVC>(3, 3);
    f.tap(*t);
    EXPECT_EQ(t->currentRotation(), 1u);
    f.run(300);
    EXPECT_EQ(f.bus().back(), "PipeEvent_pipeRotateCompleted -1 -1");
    send(PipeEvent::FILL_PIPE, 3, 3, t->getRealDirection(L));
    EXPECT_FALSE(med(*t)->answersTaps());
    f.tap(*t);
    EXPECT_EQ(t->currentRotation(), 1u);
    send(PipeEvent::EMPTY_PIPE, 3, 3, 0);
    EXPECT_TRUE(med(*t)->answersTaps());
    f.tap(*t);
    EXPECT_EQ(t->currentRotation(), 2u);
}

TEST_F(PipeMedTest, LockedPiecesAndPiecesThatMayNotTurnIgnoreTaps) {
    auto locked = f.place<PipeTCrossVC>(0, 0, 0, true);
    auto start = f.place<PipeStartVC>(0, 2);
    f.tap(*locked);
    f.tap(*start);
    f.run(300);
    EXPECT_EQ(locked->currentRotation(), 0u);
    EXPECT_EQ(start->currentRotation(), 0u);
    EXPECT_EQ(f.count(PipeEvent::PIPE_ROTATE_COMPLETED), 0u);
}

TEST_F(PipeMedTest, LockAllAndPathFoundStopEveryTapUntilADrain) {
    auto a = f.place<PipeTCrossVC>(0, 0);
    auto b = f.place<PipeTCrossVC>(0, 1);
    send(PipeEvent::LOCK_ALL_PIPES);
    EXPECT_FALSE(med(*a)->answersTaps());
    // Draining a dry piece reports nothing, so it stays locked; one that held water turns again.
    send(PipeEvent::EMPTY_PIPE, 0, 0, 0);
    EXPECT_FALSE(med(*a)->answersTaps());
    a->playForward(L, true);
    send(PipeEvent::EMPTY_PIPE, 0, 0, 0);
    EXPECT_TRUE(med(*a)->answersTaps());
    sendPlain(GameEngineEvent::END_NODE_FINDED);
    EXPECT_FALSE(med(*a)->answersTaps());
    EXPECT_FALSE(med(*b)->answersTaps());
    EXPECT_TRUE(b->isEndNodeFound());
    f.tap(*b);
    EXPECT_EQ(b->currentRotation(), 0u);
}

TEST_F(PipeMedTest, WorldMapPiecesReportNothingToTheEngine) {
    auto v = std::make_shared<PipeStraightVC>();
    v->isLevelSelectScreen = true;
    v->rowIndex = 5;
    f.board->addChild(v);
    ViewEvents ev(*v);
    v->playForward(U, true);
    v->emptyPipe(U);
    v->playForward(D);
    f.run(FILL_MS + 50);
    EXPECT_EQ(ev.count("filled"), 2u);
    EXPECT_EQ(f.count(PipeEvent::PIPE_FILLED), 0u);
    EXPECT_EQ(f.count(PipeEvent::PIPE_STARTED_TO_FILL), 0u);
}

TEST_F(PipeMedTest, SelectionStartAndReplayEventsReachEveryPiece) {
    auto t = f.place<PipeTCrossVC>(0, 0);
    send(PipeEvent::SELECT_MODE_ACTIVATED);
    f.run(2000);
    EXPECT_GT(t->selectModeEffectBase()->alpha(), 0);
    send(PipeEvent::SELECT_MODE_DEACTIVATED);
    f.run(400);
    EXPECT_DOUBLE_EQ(t->selectModeEffectBase()->alpha(), 0);
    send(PipeEvent::LEVEL_START_ANIM);
    EXPECT_DOUBLE_EQ(t->pipe().alpha(), 0);
    send(PipeEvent::PLAY_CYAN_ANIM, 0, 0, L);
    EXPECT_DOUBLE_EQ(t->basePipeCyan()->alpha(), 1);
}

TEST_F(PipeMedTest, CoinPipeGetsTheCoinOnlyWhereTheRewardWasUsedAndPaysOneCoin) {
    auto level = boardFromText({"S0 C0"});
    level->worldId = 1;
    level->levelIndex = 2;
    f.context.injector().get<GameEngineModel>().levelInitialize(level);
    auto coin = f.place<PipeCoinedVC>(0, 1);
    auto other = f.place<PipeTCrossVC>(0, 0);
    send(PipeEvent::ADD_REWARD);
    EXPECT_EQ(coin->rewardType(), PipeCoinedVC::QMARK);

    coin->removeFromParent(true);
    user().setRewardUsed(1, 2, true);
    auto paid = f.place<PipeCoinedVC>(0, 1);
    send(PipeEvent::ADD_REWARD);
    EXPECT_EQ(paid->rewardType(), PipeCoinedVC::COIN);
    std::vector<std::uint32_t> amounts;
    f.context.eventDispatcher().on<CoinEvent>(CoinEvent::ADD_COIN_TO_SCORE_MODEL,
                                              plat::ListenerKey::named(this, "c"),
                                              [&](CoinEvent& e) { amounts.push_back(e.amount()); });
    paid->playForward(U, true);
    EXPECT_EQ(amounts, (std::vector<std::uint32_t>{1}));
    EXPECT_EQ(other->numChildren(), 2);  // no prize on other pieces: the inner piece and the chain
}

TEST_F(PipeMedTest, ValveJittersInTheLastSecondsAndStopsWhenTheClockGoesUpOrTheLevelEnds) {
    for (const std::string& end : {GameEngineEvent::LEVEL_COMPLETED, GameEngineEvent::PIPES_EXPLODED}) {
        SCOPED_TRACE(end);
        auto start = f.place<PipeStartVC>(0, 0);
        tick(5);
        EXPECT_FALSE(start->isValveAnimActive());
        tick(3);
        EXPECT_TRUE(start->isValveAnimActive());
        tick(18);  // the Time power-up
        EXPECT_FALSE(start->isValveAnimActive());
        tick(2);
        EXPECT_TRUE(start->isValveAnimActive());
        sendPlain(end);
        EXPECT_FALSE(start->isValveAnimActive());
        f.run(400);
        const auto jitters = f.assets->played(SoundList::PIPE_JITTER);
        f.run(5000);
        EXPECT_EQ(f.assets->played(SoundList::PIPE_JITTER), jitters);
        start->removeFromParent(true);
        f.run(20);
    }
}

TEST_F(PipeMedTest, ValveGoesOnFollowingTheClockWhileTheWaterRunsToTheFoundFinish) {
    // The clock still ticks until the finish fills (and may still run out): no stop and restart.
    auto start = f.place<PipeStartVC>(0, 0);
    tick(3);
    f.run(1000);
    const int pulses = start->scaleUpDownCounter();
    ASSERT_GT(pulses, 0);
    sendPlain(GameEngineEvent::END_NODE_FINDED);
    tick(2);
    EXPECT_TRUE(start->isValveAnimActive());
    EXPECT_GE(start->scaleUpDownCounter(), pulses);
    sendPlain(GameEngineEvent::LEVEL_COMPLETED);
    EXPECT_FALSE(start->isValveAnimActive());
}

TEST_F(PipeMedTest, ExplosionThrowsOffOnlyWarnedPiecesAndStopsEveryWiggle) {
    auto warned = f.place<PipeTCrossVC>(0, 0);
    auto calm = f.place<PipeTCrossVC>(0, 1);
    send(PipeEvent::START_HURRY, 0, 0);
    send(PipeEvent::START_WIGGLE, 0, 1);
    sendPlain(GameEngineEvent::PIPES_EXPLODED);
    EXPECT_FALSE(calm->isWiggleEffectActive());
    f.run(3100);
    EXPECT_GT(warned->pipe().y(), 1000);
    EXPECT_NEAR(calm->pipe().y(), 0, 1e-9);

    auto hurried = f.place<PipeTCrossVC>(1, 1);
    send(PipeEvent::START_HURRY, 1, 1);
    send(PipeEvent::START_WIGGLE, 1, 1);
    HurryUpEvent stop(HurryUpEvent::STOP);
    f.dispatch(stop);
    EXPECT_FALSE(hurried->isHurryEffectActive());
    EXPECT_FALSE(hurried->isWiggleEffectActive());
}

TEST_F(PipeMedTest, GateTapOpensTheWorldForEnoughStarsOrOffersItForEightyCoins) {
    for (int stars : {30, 29}) {
        SCOPED_TRACE(stars);
        f.context.injector().get<UserModel>().init(std::make_shared<UserModelData>());
        giveStars(stars);
        auto gate = std::make_shared<PipeWorldUnlockVC>();
        gate->totalStar = 30;
        gate->worldId = 2;
        gate->rowIndex = 4;
        gate->columnIndex = 3;
        f.board->addChild(gate);
        EXPECT_EQ(gate->coinAmount, 80u);
        EXPECT_EQ(gate->userStars(), stars);
        EXPECT_EQ(gate->countLabel()->text(), std::to_string(stars) + "/30");

        std::vector<std::string> raised;
        std::shared_ptr<PopupUnlockWorldDataVO> popup;
        std::string popupId;
        f.context.eventDispatcher().on<UnlockWorldEvent>(
            UnlockWorldEvent::UNLOCK, plat::ListenerKey::named(this, "u"), [&](UnlockWorldEvent& e) {
                raised.push_back("unlock " + std::to_string(e.worldId()) + " " +
                                 std::to_string(e.starAmount()) + " " + std::to_string(e.coinAmount()));
            });
        f.context.eventDispatcher().on<ScreenPopupEvent>(
            ScreenPopupEvent::SHOW_POPUP, plat::ListenerKey::named(this, "p"), [&](ScreenPopupEvent& e) {
                popupId = e.popupId();
                popup = std::any_cast<std::shared_ptr<PopupUnlockWorldDataVO>>(e.param());
            });
        gate->playForward(L);
        gate->addUnlockPop();
        f.run(1100);
        f.tap(*gate);  // on the bottle itself: nothing
        EXPECT_TRUE(raised.empty());
        EXPECT_FALSE(popup);
        plat::Point pointer = gate->unlockContainer()->localToGlobal(
            {gate->unlockContainer()->pivotX(), gate->unlockContainer()->pivotY()});
        f.tap(pointer.x, pointer.y);
        if (stars == 30) {
            EXPECT_EQ(raised, (std::vector<std::string>{"unlock 2 30 80"}));
            EXPECT_FALSE(popup);
        } else {
            EXPECT_TRUE(raised.empty());
            ASSERT_TRUE(popup);
            EXPECT_EQ(popupId, "ScreenManagerModel_Popup_UnlockWorld");
            EXPECT_EQ(popup->unlockStarAmount, 30u);
            EXPECT_EQ(popup->worldId, 2u);
            EXPECT_EQ(popup->coinAmount, 80u);
        }
        f.context.eventDispatcher().removeListenersOf(this);
        gate->removeFromParent(true);
        f.run(20);
    }
}

TEST_F(PipeMedTest, UnlockedEventOpensOnlyTheGateOfThatWorld) {
    auto mine = std::make_shared<PipeWorldUnlockVC>();
    mine->worldId = 1;
    mine->totalStar = 10;
    auto other = std::make_shared<PipeWorldUnlockVC>();
    other->worldId = 2;
    other->totalStar = 10;
    other->columnIndex = 3;
    for (auto& g : {mine, other}) {
        f.board->addChild(g);
        g->playForward(L);
        g->addUnlockPop();
    }
    ViewEvents mev(*mine), oev(*other);
    UnlockWorldEvent unlocked(UnlockWorldEvent::UNLOCKED, 1, 10, 80);
    f.dispatch(unlocked);
    f.run(1300);
    EXPECT_EQ(mev.lines(), (std::vector<std::string>{"star", "filled 0"}));
    EXPECT_TRUE(oev.lines().empty());
}

TEST_F(PipeMedTest, StarBurstsStandLeftOfTheLevelPipeAndAboveTheGate) {
    std::vector<std::pair<int, int>> bursts;
    f.context.eventDispatcher().on<ParticleEvent>(ParticleEvent::ADD_STAR,
                                                  plat::ListenerKey::named(this, "s"), [&](ParticleEvent& e) {
                                                      EXPECT_EQ(e.amount(), 30);
                                                      bursts.emplace_back(e.pX(), e.pY());
                                                  });
    auto level = std::make_shared<PipeLevelVC>();
    level->setPosition(300, 540);
    level->addLevelInfo(0, 0);
    f.board->addChild(level);
    level->dispatchEventWith(PipeBaseVC::STAR_PARTICLE);
    EXPECT_EQ(bursts, (std::vector<std::pair<int, int>>{{280, 540}}));

    bursts.clear();
    auto gate = std::make_shared<PipeWorldUnlockVC>();
    gate->setPosition(180, 660);
    f.board->addChild(gate);
    gate->dispatchEventWith(PipeBaseVC::STAR_PARTICLE);
    EXPECT_EQ(bursts, (std::vector<std::pair<int, int>>{{432, 450}, {504, 450}, {576, 450}}));
}
