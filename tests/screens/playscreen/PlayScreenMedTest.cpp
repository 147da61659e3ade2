// The play screen's mediator against a recorded bus: the level's start, the power-up gating, the
// Cross selection, pause, retry and skip, the level's end, its analytics and the end screen's
// parameter.
#include <gtest/gtest.h>

#include "controls/PowerUpButton.h"
#include "controls/StateButton.h"
#include "modules/level/model/TileTypes.h"
#include "modules/powerup/model/PowerUpTypes.h"
#include "platform/core/Log.h"
#include "screens/endscreen/model/EndGameParamVO.h"
#include "screens/playscreen/controller/events/BusterEvent.h"
#include "screens/playscreen/view/HeatmeterVC.h"
#include "screens/playscreen/view/PlayScreenSubMenu.h"
#include "screens/playscreen/view/PlayScreenTopMenu.h"
#include "screens/playscreen/view/PowerUpClickedEvent.h"
#include "screens/popups/buypowerup/model/PopupBuyPowerupDataVO.h"
#include "screens/popups/confirmation/model/PopupConfirmationDataVO.h"
#include "screens/popups/pause/model/PopupPauseDataVO.h"
#include "screens/popups/wheeloffortune/controller/events/WheelEvent.h"
#include "screens/playscreen/PlayScreenFixture.h"

using namespace qm;
using namespace qmtest;
using Lines = std::vector<std::string>;

namespace {

// Each entry is the beginning of recorded lines, so one entry can cover a family of events. Tests
// compare the filtered list whole, so an extra, missing or reordered event of these kinds fails
// them, and an empty list means a tap caused none of them.
const Lines kRoad = {"PipeModeEvent", "GameEvent", "GameEngineTimer_Start", "PipeEvent", "SoundEvent_Update",
                     "PauseEvent", "ScreenPopupEvent", "ScreenChangeEvent", "PowerupEvent", "CoinEvent"};

// Googletest builds a new object of this type for every test, so each one starts with its own bus,
// models and screen. Tests that loop over cases, or need a second run, create further PlayFixture
// objects instead.
struct PlayMed : ::testing::Test {
    PlayFixture f;

    // The menu is looked up at the moment of the call. After a retry or another screen change,
    // call it again: a reference kept from before belongs to the screen that was left.
    PlayScreenTopMenu& top() { return *f.screen().topHud(); }
    PlayScreenSubMenu& menu() { return *f.screen().subMenu(); }
    // The power-up button holding that type (the inventory's order is Freeze, Undo, Cross, Time).
    PowerUpButton& button(int type) {
        // Buttons without power-up data are passed over rather than dereferenced.
        for (const auto& b : menu().buttons())
            if (b->mPowerData && b->mPowerData->type == type) return *b;
        // Throwing fails the test at the wrong type, where returning a reference would need some
        // button to refer to.
        throw std::logic_error("no button of type " + std::to_string(type));
    }
    // Hands out the model's own record, not a snapshot, so a test can change the stock through it,
    // as the sale check does by setting the count to 0.
    std::shared_ptr<PowerUpDataVO> stock(int type) { return f.model<PowerUpModel>().getPowerUpWithType(type); }
    // Taps the centre of a cell of the board, in screen coordinates.
    void tapCell(int row, int column) {
        // Cells are 120 units wide and high, and 60 more reaches the centre. The column gives x
        // and the row gives y: row 6, column 4 is x = 540, y = 780 inside the tile container,
        // which is then converted to screen coordinates for the tap.
        const plat::Point at = f.screen().tileContainer()->localToGlobal({column * 120.0 + 60, row * 120.0 + 60});
        f.harness.tap(at.x, at.y);
    }
    void complete(std::uint32_t finishType) { f.complete(finishType); }
    // Sends a bare event carrying nothing but its type, which is enough for announcements such as
    // END_NODE_FINDED.
    void raise(const std::string& type) {
        plat::Event e(type);
        f.dispatch(e);
    }
    // Reads the parameter of the latest screen change, so it is meaningful once the end screen has
    // been requested. Callers check the pointer before reading its fields.
    std::shared_ptr<EndGameParamVO> endParam() { return paramAs<EndGameParamVO>(f.lastScreenParam); }
};

}  // namespace

// The whole start is compared as one ordered list, beginning with the screen change itself, so the
// bus has to be cleared after the coin setup and before the start.
TEST_F(PlayMed, TheLevelStartsInItsOrderAndTheClockRunsBeforeTheTransitionEnds) {
    f.addLevel(0, 2);
    // Emptying the purse first makes the total exactly 35, whatever the user model begins with;
    // the HUD then shows it against the price of a skip as "35/20".
    f.model<UserModel>().removeCoins(f.model<UserModel>().getUserCoins());
    f.model<UserModel>().addCoins(35);
    f.bus.clear();
    f.start(0, 2, ScreenTransition::CROSS_FADE);
    EXPECT_EQ(f.events(kRoad), (Lines{"ScreenChangeEvent_ChangeScreen ScreenList_PlayScreen ScreenTransition_CrosFade",
                                      "PipeModeEvent_pipeModeChanged 1", "GameEvent_LevelInitialize 0-2",
                                      "GameEngineTimer_StartTimer", "GameEvent_UpdateLevelData",
                                      "PipeEvent_addReward -1 -1 -1", "PipeEvent_startAnim -1 -1 -1",
                                      "SoundEvent_UpdateVolume sounds/Main_Theme.mp3 0.5"}));
    // The clock runs from inside the registration, while the cross-fade has only begun.
    EXPECT_TRUE(f.model<GameEngineModel>().isLevelClockHeard());
    EXPECT_EQ(f.assets->played("sounds/go.mp3"), 0u);
    EXPECT_EQ(f.model<GameEngineModel>().currentLevelId(), 2);
    EXPECT_FALSE(GameConfig::isEditorMode);
    EXPECT_EQ(GameConfig::pipeAnimFPS, 40);
    EXPECT_EQ(f.analytics->screens, (Lines{"GameScreen"}));

    PlayScreenTopMenu& hud = top();
    // World and level ids count from 0 but are displayed from 1, so world 0, level 2 reads "1-3".
    // The same shift applies to the names in the analytics and the log.
    EXPECT_EQ(hud.levelNumberText()->text(), "1-3");
    EXPECT_EQ(hud.timerText()->text(), "1:30");
    EXPECT_EQ(hud.coinText()->text(), "35/20");
    EXPECT_EQ(f.screen().currentWorld(), 0);
    EXPECT_EQ(f.screen().currentLevel(), 2);
    // The board is in play mode: its pieces have the play-mode mediator.
    EXPECT_TRUE(f.context->mediatorMap().hasMediatorForView(*f.screen().pipeAt(0, 0)));
    // The inventory is on the buttons.
    EXPECT_EQ(button(PowerUpTypes::CROSS).text(), "3");
    EXPECT_TRUE(button(PowerUpTypes::FREEZE).enabled());

    f.run(1000);
    EXPECT_EQ(hud.timerText()->text(), "1:29");
    // The GO drop waits for the transition's end.
    EXPECT_EQ(f.assets->played("sounds/go.mp3"), 1u);
}

// The filter also holds popup and pause events, so an empty expectation proves that a refused tap
// is silent, not just that nothing was used.
TEST_F(PlayMed, APowerUpIsUsedOnlyWhenTheEngineAllowsItAndNoneLeftOffersItForSale) {
    f.addLevel(0, 0);
    f.start(0, 0);
    const Lines kUse = {"PowerupEvent_PowerupUsed", "ScreenPopupEvent", "PauseEvent"};
    // The cases depend on one another: the second freeze is refused because the first is still
    // running, and its expected count of 2 is what the first one left of the initial 3.
    struct Case {
        int type;
        Lines expected;
        int countAfter;
    };
    // In order on one screen: a freeze, a second freeze while it runs, an undo with nothing
    // filled, the Time power-up, then Freeze with none left.
    const std::vector<Case> cases = {
        {PowerUpTypes::FREEZE, {"PowerupEvent_PowerupUsed 0"}, 2},
        {PowerUpTypes::FREEZE, {}, 2},
        {PowerUpTypes::UNDO, {}, 3},
        {PowerUpTypes::ADDITIONAL_TIME, {"PowerupEvent_PowerupUsed 1"}, 2},
    };
    for (const Case& c : cases) {
        // Clearing before each tap keeps the previous case's events out of the comparison.
        f.bus.clear();
        button(c.type).trigger();
        EXPECT_EQ(f.events(kUse), c.expected) << "type " << c.type;
        EXPECT_EQ(stock(c.type)->count, c.countAfter) << "type " << c.type;
    }
    // The freeze shows its overlay; the used type's buttons light up.
    f.run(1100);
    EXPECT_DOUBLE_EQ(f.screen().freezeImage()->alpha(), 1);
    EXPECT_DOUBLE_EQ(top()._freeze->alpha(), 1);

    stock(PowerUpTypes::FREEZE)->count = 0;
    // Waiting out the freeze keeps the sale offer apart from the refusal of a second freeze tested
    // above.
    f.run(5000);  // the freeze has ended
    f.bus.clear();
    button(PowerUpTypes::FREEZE).trigger();
    // Here the popup is requested before the pause, the reverse of the order used by the pause and
    // skip buttons.
    EXPECT_EQ(f.events(kUse), (Lines{"ScreenPopupEvent_ShowPopup ScreenManagerModel_Popup_BuyPowerup",
                                     "PauseEvent_Trigger true"}));
    auto request = paramAs<PopupBuyPowerupDataVO>(f.lastPopupParam);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->powerupType, PowerUpTypes::FREEZE);

    // Once the path is complete every power-up tap is ignored, even with none left.
    raise(GameEngineEvent::END_NODE_FINDED);
    f.bus.clear();
    // Covers both kinds of stock: Freeze has none left and would otherwise open the sale popup,
    // while Time still has two and would otherwise be used.
    button(PowerUpTypes::FREEZE).trigger();
    button(PowerUpTypes::ADDITIONAL_TIME).trigger();
    EXPECT_TRUE(f.events(kUse).empty());
}

TEST_F(PlayMed, TheCrossTakesAnyUnlockedCellButTheStartTheFinishAndFourWays) {
    // Rows are listed from the top and cells from the left, with "." for an empty cell. The
    // special cells sit where the cases look for them: the locked one, marked "!", at row 1,
    // column 3, the dead end below it at row 2, and the four-way at row 4, column 3.
    f.addLevel(0, 0, {"S0 . . . . .", "I0 . . L0! . .", "I0 . . D1 . .", "I1 . . . . .", "F0 . . X0 . .",
                      ". . . . . .", ". . . . . .", ". . . . . ."});
    f.start(0, 0);
    struct Case {
        std::string what;
        int row, column;  // -1: above the board, on the top menu
        bool taken;
    };
    const std::vector<Case> cases = {{"off the board", -1, -1, false}, {"start", 0, 0, false},
                                     {"finish", 4, 0, false},          {"four-way", 4, 3, false},
                                     {"locked", 1, 3, false},          {"dead end", 2, 3, true},
                                     {"empty", 6, 4, true}};
    // Follows the expected stock through all cases: it stays 3 over the five refused taps, then
    // falls to 2 for the dead end and 1 for the empty cell.
    int count = 3;
    for (const Case& c : cases) {
        // The selection has to be started again for every case, because a single tap ends it
        // whether or not the cell is taken.
        button(PowerUpTypes::CROSS).trigger();
        ASSERT_TRUE(f.med().isCrossSelecting()) << c.what;
        f.bus.clear();
        if (c.row < 0)
            f.harness.tap(360, 40);
        else
            tapCell(c.row, c.column);
        EXPECT_FALSE(f.med().isCrossSelecting()) << c.what;
        // Leaving the selection is announced for refused taps too. For a taken cell it comes
        // first, then the fresh level data, and the use of the power-up last.
        Lines expected = {"PipeEvent_selectModeDectivated -1 -1 -1"};
        if (c.taken) {
            expected.push_back("GameEvent_UpdateLevelData");
            expected.push_back("PowerupEvent_PowerupUsed 3");
            --count;
        }
        // The shortened names act as filters: "PipeEvent_select" catches the end of the selection
        // and "GameEvent_Update" the level data, leaving unrelated pipe and game events out.
        EXPECT_EQ(f.events({"PipeEvent_select", "GameEvent_Update", "PowerupEvent_PowerupUsed"}), expected) << c.what;
        EXPECT_EQ(stock(PowerUpTypes::CROSS)->count, count) << c.what;
        if (c.taken) {
            ASSERT_NE(f.screen().pipeAt(c.row, c.column), nullptr);
            EXPECT_EQ(f.screen().pipeAt(c.row, c.column)->type(), TileTypes::PIPE_FOUR_WAY) << c.what;
        }
    }
    // The locked cell was tapped with a Cross in hand, so its original piece must still be there.
    EXPECT_EQ(f.screen().pipeAt(1, 3)->type(), TileTypes::PIPE_L);
}

TEST_F(PlayMed, ASkipAsksForConfirmationWithTwentyCoinsAndOffersCoinsWithNineteen) {
    f.addLevel(0, 4);
    // Makes the played level the furthest unlocked one. Were a later level unlocked, the skip
    // button would be disabled and neither popup could be reached.
    f.model<UserModel>().setLastUnlocked(0, 4);
    UserModel& user = f.model<UserModel>();
    user.removeCoins(user.getUserCoins());
    // One coin short of the price; the single coin added further down brings the purse to exactly
    // 20, so both sides of the limit are tested.
    user.addCoins(19);
    f.start(0, 4);
    f.bus.clear();
    top().skipButton()->trigger();
    EXPECT_EQ(f.events({"PauseEvent", "ScreenPopupEvent"}),
              (Lines{"PauseEvent_Trigger true", "ScreenPopupEvent_ShowPopup ScreenManagerModel_Popup_SkipLevel"}));
    // The offer of coins comes without a parameter, unlike the confirmation, which carries its
    // texts and the callback.
    EXPECT_FALSE(f.lastPopupParam.has_value());

    user.addCoins(1);
    f.bus.clear();
    top().skipButton()->trigger();
    EXPECT_EQ(f.events({"PauseEvent", "ScreenPopupEvent"}),
              (Lines{"PauseEvent_Trigger true", "ScreenPopupEvent_ShowPopup ScreenManagerModel_Popup_Confirmation"}));
    auto question = paramAs<PopupConfirmationDataVO>(f.lastPopupParam);
    ASSERT_TRUE(question && question->callback);
    EXPECT_EQ(question->header, "Skip for 20 coins");
    EXPECT_EQ(question->question, "Are you sure?");
    EXPECT_TRUE(question->deactivatePause);

    f.bus.clear();
    // Answering no must leave the level and the purse untouched. The same callback is then called
    // again with yes, which skips, takes the 20 coins and completes the level with finish type 0,
    // in that order.
    question->callback(false);
    EXPECT_TRUE(f.events({"GameEvent", "CoinEvent"}).empty());
    question->callback(true);
    EXPECT_EQ(f.events({"GameEvent_Skip", "CoinEvent", "GameEvent_LevelComplete"}),
              (Lines{"GameEvent_SkipLevel", "CoinEvent_Remove 20", "GameEvent_LevelComplete 0"}));
    EXPECT_EQ(user.getUserCoins(), 0);
    EXPECT_FALSE(top().skipButton()->enabled());

    // A skip logs three missing stars and a success; the end screen gets no time, stars or moves.
    EXPECT_EQ(f.analytics->lines(), (Lines{"Star_Won 1-5 0", "Level_Finish 1-5 Success"}));
    // The end screen is not requested at the moment of completion, so the clock has to run before
    // its parameter can be read.
    f.run(4000);
    auto end = endParam();
    ASSERT_TRUE(end);
    EXPECT_EQ(end->remainingTime, 0);
    EXPECT_EQ(end->starCount, 0);
    EXPECT_EQ(end->moveScore, 0);
}

TEST_F(PlayMed, TheAnalyticsOfALevelsEndCarryItsNameStarsAndResult) {
    f.addLevel(0, 4);
    f.start(0, 4);
    f.run(1000);  // the stars are rated from the clock's ticks
    complete(LevelFinishTypes::SUCCESSFUL);
    const auto logged = f.analytics->levelEvents();
    ASSERT_EQ(logged.size(), 2u);
    const AnalyticLogDataVO& won = logged[0];
    EXPECT_EQ(won.category, "Star_Won");
    EXPECT_EQ(won.action, "1-5");
    EXPECT_EQ(won.label, "3");
    EXPECT_EQ(won.value, 1);
    // The key "level" holds the event's label, not the level's name: "3" for the stars here and
    // "Success" for the finish below. The name "1-5" is under "action".
    EXPECT_EQ(won.param, (std::map<std::string, std::string>{{"action", "1-5"}, {"level", "3"}, {"starCount", "3"}}));
    const AnalyticLogDataVO& finish = logged[1];
    EXPECT_EQ(finish.category, "Level_Finish");
    EXPECT_EQ(finish.label, "Success");
    EXPECT_EQ(finish.param, (std::map<std::string, std::string>{{"action", "1-5"}, {"level", "Success"}}));
    EXPECT_EQ(finish.value, 1);
}

// The exemption from the reward pipe depends on world and level together: without the reward,
// level 1 of world 0 is perfect but level 1 of world 1 is not.
TEST_F(PlayMed, ThePerfectMarkNeedsThreeStarsAndTheRewardPipeBeyondTheFirstTwoLevels) {
    struct Case {
        int world, level;
        double playedMs;
        bool reward;
        bool perfect;
    };
    const std::vector<Case> cases = {
        {0, 1, 1000, false, true}, {0, 0, 1000, false, true}, {1, 1, 1000, false, false},
        {1, 1, 1000, true, true},  {0, 2, 1000, true, true},  {0, 1, 30000, true, false},
    };
    for (const Case& c : cases) {
        // A fresh fixture per case keeps the clock, the reward flag and the recorded end screen of
        // one case from reaching the next.
        PlayFixture g;
        // Without a start the water never moves: the clock alone sets the stars.
        g.addLevel(c.world, c.level, {"F0 . . . . ."});
        g.start(c.world, c.level);
        g.run(c.playedMs);
        // The flag is set by hand because no water runs on this board to collect the reward, and
        // before the completion so that the result can take it into account.
        g.model<GameEngineModel>().setIsRewardCollected(c.reward);
        g.complete(LevelFinishTypes::SUCCESSFUL);
        g.run(5000);
        auto end = paramAs<EndGameParamVO>(g.lastScreenParam);
        ASSERT_TRUE(end) << c.world << "-" << c.level;
        EXPECT_EQ(end->isPerfect, c.perfect) << c.world << "-" << c.level << " after " << c.playedMs;
        // The table uses just two playing times: after 1 s all three stars remain, while after 30
        // s the run is down to two, which rules out a perfect mark even with the reward.
        EXPECT_EQ(end->starCount, c.playedMs > 1000 ? 2 : 3);
    }
}

TEST_F(PlayMed, TheEndScreenGetsTheScoreModelsResultsAfterASuccessAndFixedOnesAfterAFailure) {
    f.addLevel(1, 3);
    f.model<UserModel>().setHighScore(1, 3, 4321);
    f.start(1, 3);
    // Ten seconds of the level's 90 leave the 80 expected below, early enough to keep all three
    // stars.
    f.run(10000);
    complete(LevelFinishTypes::SUCCESSFUL);
    ScoreModel& score = f.model<ScoreModel>();
    f.run(3000);
    // Together with the check one second later, this places the change to the end screen between 3
    // and 4 seconds after the success.
    EXPECT_EQ(f.count("ScreenChangeEvent_ChangeScreen ScreenList_EndScreen"), 0u);  // the fish still swims
    score.setCoinRewardCount(2);  // read when the fish arrives
    f.run(1000);
    ASSERT_EQ(f.count("ScreenChangeEvent_ChangeScreen ScreenList_EndScreen ScreenTransition_CrosFade"), 1u);
    auto won = endParam();
    ASSERT_TRUE(won);
    EXPECT_EQ(won->remainingTime, static_cast<int>(score.remainingTime()));
    EXPECT_EQ(won->remainingTime, 80);
    EXPECT_EQ(won->starCount, 3);
    EXPECT_EQ(won->timeAdditionalPoint, score.pointValPerSec());
    EXPECT_EQ(won->starAdditionalPoint, static_cast<int>(score.pointValPerStar()));
    EXPECT_EQ(won->coinWon, 2);
    EXPECT_EQ(won->moveScore, score.moveScore());
    EXPECT_EQ(won->worldId, 1);
    EXPECT_EQ(won->levelId, 3);
    EXPECT_EQ(won->highScore, 4321);
    // Three stars are not enough here: this is world 1 and the reward pipe was not collected.
    EXPECT_FALSE(won->isPerfect);

    PlayFixture g;
    g.addLevel(2, 7);
    g.model<UserModel>().setHighScore(2, 7, 99);
    g.start(2, 7);
    g.run(2000);
    g.fail();
    g.run(5000);
    EXPECT_EQ(g.count("ScreenChangeEvent_ChangeScreen ScreenList_EndScreen"), 1u);
    auto lost = paramAs<EndGameParamVO>(g.lastScreenParam);
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->remainingTime, 0);
    // A failure is marked by -1 stars, which keeps it distinct from a skip, whose star count is 0.
    EXPECT_EQ(lost->starCount, -1);
    EXPECT_EQ(lost->timeAdditionalPoint, 10);
    EXPECT_EQ(lost->starAdditionalPoint, 1000);
    EXPECT_EQ(lost->coinWon, 0);
    EXPECT_EQ(lost->moveScore, 0);
    EXPECT_FALSE(lost->isPerfect);
    EXPECT_EQ(lost->worldId, 2);
    EXPECT_EQ(lost->levelId, 7);
    // World, level and high score are still the real ones after a failure; the score values above
    // are the fixed part.
    EXPECT_EQ(lost->highScore, 99);
    EXPECT_EQ(g.analytics->lines().back(), "Level_Finish 3-8 Fail");
}

TEST_F(PlayMed, EveryFinishedTurnCountsAMoveAndSendsAFreshSnapshot) {
    f.addLevel(0, 0);
    f.start(0, 0);
    f.bus.clear();
    // Turns the piece at row 3, column 0 of the default board, the one turn that still separates
    // the start from the finish.
    tapCell(3, 0);
    // The move is counted when the turn has finished, not at the tap, so time must pass before the
    // counters are read.
    f.run(1000);
    EXPECT_EQ(f.model<ScoreModel>().moveCount(), 1);
    EXPECT_EQ(f.count("GameEvent_UpdateLevelData"), 1u);
    // That turn joined the start to the finish: the level is decided and water runs home.
    EXPECT_EQ(f.count("GameEvent_EndNodeFinded"), 1u);
    EXPECT_TRUE(f.med().isLevelEnded);
    EXPECT_EQ(f.screen().currentMood(), "happy");
    // Finding the finish decides the level, but its completion is announced after the water has
    // run, so this wait is long.
    f.run(20000);
    EXPECT_EQ(f.count("GameEvent_LevelComplete 0"), 1u);
}

TEST_F(PlayMed, PauseStopsTheLevelThenOpensThePausePopupInItsInLevelForm) {
    f.addLevel(0, 0);
    f.start(0, 0);
    // Long enough for the cross-fade to end and the GO word to be on its way, short enough for the
    // word to be still on screen.
    f.run(300);
    auto go = f.screen().goImage();
    ASSERT_TRUE(go);
    EXPECT_TRUE(go->visible()) << "the GO word falls in";
    f.bus.clear();
    top().pauseButton()->trigger();
    EXPECT_EQ(f.events({"PauseEvent", "ScreenPopupEvent"}),
              (Lines{"PauseEvent_Trigger true", "ScreenPopupEvent_ShowPopup ScreenManagerModel_Popup_PauseGame"}));
    auto data = paramAs<PopupPauseDataVO>(f.lastPopupParam);
    ASSERT_TRUE(data);
    EXPECT_FALSE(data->openedFromMainMenu);
    EXPECT_TRUE(GameConfig::isGamePaused);
    // The opening popup does not have the GO word showing around and below it.
    f.run(50);
    EXPECT_FALSE(go->visible());
}

TEST_F(PlayMed, RetryFailsTheRunAndStartsTheSameLevelOnANewScreenAtOnce) {
    f.addLevel(1, 2);
    f.start(1, 2);
    // Holding the pointer keeps the old screen alive after its removal, so that its disposal can
    // be checked.
    auto first = f.screenPtr();
    f.bus.clear();
    top().retryButton()->trigger();  // not before 3 s
    EXPECT_TRUE(f.bus.empty());
    f.run(3000);
    top().retryButton()->trigger();
    // The old run is failed before the new screen is requested, so the failure is logged for the
    // run it belongs to. The change is instant, with no cross-fade between the two.
    EXPECT_EQ(f.events({"GameEvent_LevelComplete", "ScreenChangeEvent", "GameEvent_LevelInit"}),
              (Lines{"GameEvent_LevelComplete 1", "ScreenChangeEvent_ChangeScreen ScreenList_PlayScreen ScreenTransition_Instant",
                     "GameEvent_LevelInitialize 1-2"}));
    EXPECT_EQ(f.analytics->lines().back(), "Level_Finish 2-3 Fail");
    ASSERT_NE(f.screenPtr(), first);
    EXPECT_TRUE(first->isDisposed());
    EXPECT_EQ(f.screen().currentWorld(), 1);
    EXPECT_EQ(f.screen().currentLevel(), 2);
}

// ---- mended faults ----

TEST_F(PlayMed, ADecidedLevelTakesNoSkipAndACompleteOneNoPauseRetryOrSecondResult) {
    f.addLevel(0, 3);
    f.start(0, 3);
    // The retry button needs 3 s to become enabled; without this wait the check that it stays
    // enabled after the decision would fail for the wrong reason.
    f.run(3000);
    // There are two stages: the decision takes away the skip alone, and the completion that
    // follows also silences pause and retry.
    raise(GameEngineEvent::END_NODE_FINDED);
    EXPECT_FALSE(top().skipButton()->enabled());
    EXPECT_DOUBLE_EQ(top().skipButton()->alpha(), PlayScreenTopMenu::DISABLED_ALPHA);
    EXPECT_TRUE(top().pauseButton()->enabled());
    EXPECT_TRUE(top().retryButton()->enabled());

    complete(LevelFinishTypes::SUCCESSFUL);
    f.bus.clear();
    for (auto* b : {top().pauseButton().get(), top().retryButton().get(), top().skipButton().get()}) b->trigger();
    EXPECT_TRUE(f.events(kRoad).empty());

    // A later failure announcement neither fails the won run nor pays or plays it again.
    complete(LevelFinishTypes::FAILED);
    complete(LevelFinishTypes::SUCCESSFUL);
    // Two lines in all show that the first result stands; the later failure and second success
    // added nothing.
    EXPECT_EQ(f.analytics->lines(), (Lines{"Star_Won 1-4 3", "Level_Finish 1-4 Success"}));
    f.run(6000);
    EXPECT_EQ(f.count("ScreenChangeEvent_ChangeScreen ScreenList_EndScreen"), 1u);
    EXPECT_EQ(f.assets->played("sounds/Level_Completed.mp3"), 1u);
    EXPECT_EQ(f.assets->played("sounds/Level_Failed.mp3"), 0u);
    EXPECT_EQ(endParam()->starCount, 3);
}

TEST_F(PlayMed, TheRetrysDelayedEnablingDoesNotReviveButtonsOffForGood) {
    f.addLevel(0, 0);
    f.start(0, 0);
    // Completion comes at 1 s and the checks at 3.5 s, so the button's enabling, due at 3 s, falls
    // in between and must have no effect.
    f.run(1000);
    complete(LevelFinishTypes::SUCCESSFUL);
    f.run(2500);
    EXPECT_FALSE(top().retryButton()->enabled());
    f.bus.clear();
    top().retryButton()->trigger();
    EXPECT_TRUE(f.events(kRoad).empty());
}

TEST_F(PlayMed, ALevelStartsUnpausedWhateverAClosedPausePopupLeftBehind) {
    f.addLevel(0, 0);
    // The flag is static and outlives any screen, so a level that did not reset it would start
    // with its clock standing still.
    GameConfig::isGamePaused = true;
    f.start(0, 0);
    EXPECT_FALSE(GameConfig::isGamePaused);
    // The extra 100 ms put the check clearly past the second tick: 90 - 2 = 88 seconds, shown as
    // "1:28".
    f.run(2100);
    EXPECT_EQ(top().timerText()->text(), "1:28");
}

TEST_F(PlayMed, ACrossBeingAimedEndsUnusedWhenTheLevelIsDecided) {
    // Covers both ways a level is decided, by the finished path and by the explosion.
    for (const std::string* decided : {&GameEngineEvent::END_NODE_FINDED, &GameEngineEvent::PIPES_EXPLODED}) {
        PlayFixture g;
        g.addLevel(0, 0);
        g.start(0, 0);
        auto* med = static_cast<PlayScreenMed*>(g.context->mediatorMap().retrieveMediator(g.screen()));
        g.screen().subMenu()->buttons()[2]->trigger();  // the Cross
        ASSERT_TRUE(med->isCrossSelecting());
        // Kept from before the decision so that its removal from the display can be checked
        // afterwards.
        auto area = med->clickArea();
        g.bus.clear();
        plat::Event e(*decided);
        g.dispatch(e);
        EXPECT_FALSE(med->isCrossSelecting()) << *decided;
        EXPECT_EQ(area->parent(), nullptr);
        EXPECT_EQ(g.count("PipeEvent_selectModeDectivated"), 1u);
        // Column 5, row 6 is an empty cell, which a Cross still being aimed would fill. The tap
        // there shows that the selection is really over: no use, stock still 3, no new piece.
        const plat::Point cell = g.screen().tileContainer()->localToGlobal({5 * 120.0 + 60, 6 * 120.0 + 60});
        g.harness.tap(cell.x, cell.y);
        EXPECT_EQ(g.count("PowerupEvent_PowerupUsed"), 0u);
        EXPECT_EQ(g.model<PowerUpModel>().getPowerUpWithType(PowerUpTypes::CROSS)->count, 3);
        EXPECT_EQ(g.screen().pipeAt(6, 5), nullptr);
    }
}

TEST_F(PlayMed, SkipIsRefusedOnlyForALevelTheFurthestUnlockedOneComesAfter) {
    struct Case {
        int lastWorld, lastLevel, world, level;
        bool skippable;
    };
    // The world is compared first and the level number counts only within the same world. So 1-0
    // comes after 0-5 and refuses the skip, while 0-9 does not come after 1-0. An equal position,
    // as in 0-5 against 0-5, can still be skipped.
    const std::vector<Case> cases = {
        {1, 0, 0, 5, false},  // a later world, whatever its level number
        {1, 6, 0, 5, false}, {0, 6, 0, 5, false}, {0, 5, 0, 5, true},
        {0, 4, 0, 5, true},   {0, 9, 1, 0, true},  {2, 0, 2, 0, true},
    };
    for (const Case& c : cases) {
        PlayFixture g;
        g.addLevel(c.world, c.level);
        g.model<UserModel>().setLastUnlocked(c.lastWorld, c.lastLevel);
        g.start(c.world, c.level);
        EXPECT_EQ(g.screen().topHud()->skipButton()->enabled(), c.skippable)
            << "last " << c.lastWorld << "-" << c.lastLevel << ", level " << c.world << "-" << c.level;
    }
}

TEST_F(PlayMed, AMissingLevelFallsBackToTheFirstAndAnEmptyFileToAnEmptyBoard) {
    f.addLevel(0, 0);
    {
        // The inner block ends this capture before the test opens its second one.
        plat::Log::Capture log;
        f.start(3, 9);
        EXPECT_TRUE(log.contains("there is no level 4-10"));
    }
    EXPECT_EQ(f.count("GameEvent_LevelInitialize 0-0"), 1u);
    EXPECT_EQ(top().levelNumberText()->text(), "1-1");
    EXPECT_EQ(f.screen().currentWorld(), 0);
    EXPECT_NE(f.screen().pipeAt(0, 0), nullptr);

    // With no levels at all the start is still announced as 0-0 and the clock runs from 90
    // seconds; just the board is left without pieces.
    PlayFixture g;  // nothing at all
    plat::Log::Capture log;
    g.start(0, 2);
    EXPECT_TRUE(log.contains("the board stays empty"));
    EXPECT_EQ(g.count("GameEvent_LevelInitialize 0-0"), 1u);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 6; ++c) EXPECT_EQ(g.screen().pipeAt(r, c), nullptr);
    g.run(2100);
    EXPECT_EQ(g.screen().topHud()->timerText()->text(), "1:28");
}

TEST_F(PlayMed, AnUnknownTileCodeLeavesItsCellEmptyAndAMissingPowerUpRecordIgnoresTheTap) {
    f.addLevel(0, 0);
    // The tile is changed in the model before the start, because the screen builds its pieces from
    // this data.
    f.model<WorldModel>().getWorldWithId(0)->levels[0]->tileDatas[1][3]->type = 77;
    plat::Log::Capture log;
    f.start(0, 0);
    EXPECT_TRUE(log.contains("no pipe view for tile code 77"));
    EXPECT_EQ(f.screen().pipeAt(1, 3), nullptr);

    // A reference, so that the erase below removes the record from the model itself and not from a
    // copy.
    auto& stockList = f.model<PowerUpModel>().powerUpModelData()->powerUpVector;
    std::erase_if(stockList, [](const auto& p) { return p->type == PowerUpTypes::ADDITIONAL_TIME; });
    f.bus.clear();
    // Sent from the screen directly, which tests the mediator's lookup by type without depending
    // on what the button still holds.
    PowerUpClickedEvent tap(PlayScreenVC::POWERUP_CLICKED, PowerUpTypes::ADDITIONAL_TIME);
    f.screen().dispatchEvent(tap);
    EXPECT_TRUE(log.contains("no power-up of type 1"));
    EXPECT_TRUE(f.events(kRoad).empty());
}

TEST_F(PlayMed, AScreenThatLeftMidWaveStopsItsBubbleLoopAndRaisesNothingMore) {
    f.addLevel(0, 0);
    f.start(0, 0);
    f.run(1000);
    f.fail();
    f.run(2000);  // the wave rises
    ASSERT_TRUE(f.screen().isWavePlaying());
    auto old = f.screenPtr();
    f.bus.clear();
    f.start(0, 0);  // another screen takes its place at once
    EXPECT_TRUE(old->isDisposed());
    EXPECT_EQ(f.count("SoundEvent_Stop sounds/Bubble_loop.mp3"), 1u);
    // Longer than the 5 s in which a failed run reaches the end screen in the other tests, so a
    // sequence still alive on the old screen would show itself here.
    f.run(8000);
    EXPECT_EQ(f.count("ScreenChangeEvent_ChangeScreen ScreenList_EndScreen"), 0u);
}

TEST_F(PlayMed, TheRemovedScreensPiecesAndMediatorDoNotHearTheNewLevelsStart) {
    f.addLevel(0, 0);
    f.start(0, 0);
    f.run(3000);
    auto old = f.screenPtr();
    // Copying the pointer keeps the piece alive past its screen's disposal, so its scale can be
    // read afterwards.
    std::shared_ptr<PipeBaseVC> oldPiece = old->tileHolder()[1][0];
    // At rest a piece has scale 1 and the start animation begins at 2. Checking the 1 first makes
    // the later comparison meaningful: had the old piece heard the new start, it would have jumped
    // to 2.
    ASSERT_DOUBLE_EQ(oldPiece->pipe().scaleX(), 1);
    top().retryButton()->trigger();
    ASSERT_TRUE(oldPiece->isDisposed());
    // The new level's start animation reached the new pieces only.
    EXPECT_DOUBLE_EQ(oldPiece->pipe().scaleX(), 1);
    EXPECT_DOUBLE_EQ(f.screen().pipeAt(1, 0)->pipe().scaleX(), 2);
    // The old screen's fail sequence, started by the retry, never shows or sounds.
    f.run(6000);
    EXPECT_EQ(f.assets->played("sounds/Level_Failed.mp3"), 0u);
    EXPECT_EQ(f.count("ScreenChangeEvent_ChangeScreen ScreenList_EndScreen"), 0u);
}

TEST_F(PlayMed, TheEnginesNewsReachesTheMeterTheFishAndTheMenus) {
    // Ten seconds and no start: the clock alone moves, the water never does.
    f.addLevel(0, 0, {"F0 . . . . ."}, 10);
    f.start(0, 0);
    PlayScreenVC& s = f.screen();
    HeatmeterVC& meter = *top().heatmeter();
    f.run(2100);
    EXPECT_EQ(meter.prevPer(), 80);
    EXPECT_EQ(top().timerText()->text(), "0:08");
    EXPECT_EQ(s.currentMood(), "idle");
    f.run(1000);  // 70 %: the third star is lost and the fish minds
    EXPECT_EQ(meter.prevPer(), 70);
    // Stars are indexed from 0, so 2 is the third.
    EXPECT_FALSE(meter.isStarFull(2));
    EXPECT_EQ(s.currentMood(), "unhappy");

    BusterEvent sad(BusterEvent::PLAY_ANIM, "sad");
    f.dispatch(sad);
    EXPECT_EQ(s.currentMood(), "sad");

    PowerUpEvent warn(PowerUpEvent::WARN, -1);
    f.dispatch(warn);
    EXPECT_DOUBLE_EQ(menu().warnBg()->alpha(), 1);

    // Only the end of a freeze takes the ice away.
    s.activateFreeze();
    f.run(1000);
    // The end of the Time power-up travels under the same event type; the overlay must look at the
    // power-up's type and stay.
    PowerUpEvent timeOver(PowerUpEvent::DEACTIVATED, PowerUpTypes::ADDITIONAL_TIME);
    f.dispatch(timeOver);
    f.run(600);
    EXPECT_DOUBLE_EQ(s.freezeImage()->alpha(), 1);
    PowerUpEvent freezeOver(PowerUpEvent::DEACTIVATED, PowerUpTypes::FREEZE);
    f.dispatch(freezeOver);
    f.run(600);
    EXPECT_DOUBLE_EQ(s.freezeImage()->alpha(), 0);
    EXPECT_DOUBLE_EQ(top()._freeze->alpha(), 0);

    // Coins and power-ups bought during the level show at once.
    const int coins = f.model<UserModel>().getUserCoins();
    CoinEvent add(CoinEvent::ADD, 7);
    f.dispatch(add);
    EXPECT_EQ(top().coinText()->text(), std::to_string(coins + 7) + "/20");
    // Two bought on top of the initial three give the expected 5.
    PowerUpEvent buy(PowerUpEvent::BUY, PowerUpTypes::CROSS, 2);
    f.dispatch(buy);
    EXPECT_EQ(button(PowerUpTypes::CROSS).text(), "5");
}

TEST_F(PlayMed, WithoutAParameterOrWithABareOneTheFirstLevelIsPlayed) {
    f.addLevel(0, 0);
    f.addLevel(0, 1);
    // Starting on the second level first makes the fallback visible: a mediator that merely kept
    // the last level would show 1-2 instead of 1-1.
    f.start(0, 1);
    for (bool bare : {false, true}) {
        f.bus.clear();
        std::any param;
        // The first pass sends an empty std::any, the second a parameter object with nothing
        // filled in; both must lead to the same level.
        if (bare) param = std::make_shared<PlayScreenParamVO>();
        ScreenChangeEvent change(ScreenChangeEvent::CHANGE_SCREEN, ScreenList::PLAY_SCREEN,
                                 ScreenTransition::INSTANT, param);
        f.dispatch(change);
        EXPECT_EQ(f.count("GameEvent_LevelInitialize 0-0"), 1u) << bare;
        EXPECT_EQ(top().levelNumberText()->text(), "1-1") << bare;
    }
}
