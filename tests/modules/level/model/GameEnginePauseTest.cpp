#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "GameConfig.h"
#include "modules/level/model/GameEngineModel.h"
#include "modules/powerup/model/PowerUpTypes.h"
#include "modules/user/model/UserModel.h"
#include "support/EngineHarness.h"

namespace qm {
namespace {

using test::BusRecorder;
using test::EngineFixture;
using Strings = std::vector<std::string>;

// A straight run of five pieces to a blocked end: the water moves every 3 s for a while.
const Strings kLongRun = {"S0", "I0", "I0", "I0", "I0", "I0", "I1", "F0"};

struct GameEnginePause : ::testing::Test, EngineFixture {
    // Advances while paused and returns every engine event raised meanwhile.
    Strings silenceFor(double ms) {
        recorder->clear();
        advance(ms);
        return recorder->events(BusRecorder::engineTypes());
    }
    Strings stampedFrom(const Strings& prefixes) { return recorder->stamped(prefixes); }
    void rushWithThreeFilledSteps() {
        startLevel(kLongRun, 10);
        advanceTo(10000);
        ASSERT_TRUE(engine().isRushModeActivated());
        ASSERT_EQ(engine().lastFilledPipeStep(), 2);
    }
};

TEST_F(GameEnginePause, PlainRunKeepsItsCountsAndLosesTheTicksOfThePause) {
    startLevel(kLongRun);
    advanceTo(4000);
    pause(true);
    EXPECT_TRUE(GameConfig::isGamePaused);
    EXPECT_TRUE(silenceFor(10000).empty());
    EXPECT_EQ(engine().levelTimeCounter(), 4u);
    EXPECT_EQ(engine().waterFlowTimeCounter(), 4u);
    pause(false);
    EXPECT_FALSE(GameConfig::isGamePaused);
    recorder->clear();
    advanceTo(16000);
    // The timers kept their own rhythm: the next ticks come at 15 s and 16 s.
    EXPECT_EQ(stampedFrom({"GameEngineTimer", "PipeEvent_fillPipe"}),
              (Strings{"@15000 GameEngineTimer_UpdateTime(85)", "@16000 GameEngineTimer_UpdateTime(84)",
                       "@16000 PipeEvent_fillPipe(1,0,U)"}));
}

TEST_F(GameEnginePause, PausesDoNotCountAndAStrayResumeChangesNothing) {
    startLevel(kLongRun);
    advanceTo(2000);
    pause(false);  // nothing was paused
    EXPECT_TRUE(engine().isLevelClockHeard());
    EXPECT_TRUE(engine().isWaterTimerHeard());
    pause(true);
    pause(true);
    EXPECT_FALSE(engine().isLevelClockHeard());
    pause(false);
    EXPECT_TRUE(engine().isLevelClockHeard());
    EXPECT_TRUE(engine().isWaterTimerHeard());
    advanceTo(3000);
    EXPECT_EQ(recorder->count("PipeEvent_fillPipe"), 1u);
}

TEST_F(GameEnginePause, WarnedRunFailsOnlyAfterTheResume) {
    startLevel({"S0", "I1", "F0"});
    advanceTo(6500);
    ASSERT_TRUE(engine().isUserWarned());
    pause(true);
    EXPECT_TRUE(silenceFor(10000).empty());
    pause(false);
    advance(3000);
    EXPECT_EQ(recorder->events({"GameEvent_LevelComplete"}), (Strings{"GameEvent_LevelComplete(1)"}));
}

TEST_F(GameEnginePause, QuickFinishWaitsThenGoesOnWithAStepAtOnce) {
    auto& board = startLevel({"S0", "I0", "I0", "F0"});
    advanceTo(700);  // the start is full, (1,0) is filling
    pause(true);
    EXPECT_FALSE(engine().isQuickFinishActive());
    recorder->clear();
    advance(10000);
    // The piece that was filling reports under the popup; the engine asks for nothing.
    EXPECT_EQ(recorder->events({"PipeEvent_pipeFilled"}), (Strings{"PipeEvent_pipeFilled(1,0,in U)"}));
    EXPECT_TRUE(recorder->events(BusRecorder::engineTypes()).empty());
    recorder->clear();
    pause(false);
    EXPECT_EQ(recorder->events({"PipeEvent_fillPipe"}), (Strings{"PipeEvent_fillPipe(2,0,U)"}));
    EXPECT_TRUE(engine().isQuickFinishActive());
    EXPECT_TRUE(engine().isLevelClockHeard());
    advance(1000);
    EXPECT_EQ(recorder->events({"GameEvent_LevelComplete"}), (Strings{"GameEvent_LevelComplete(0)"}));
    (void)board;
}

// A turn that ends under the pause popup and completes the path: the build announces the path
// at once, but the quick finish waits for the resume and then runs at once.
TEST_F(GameEnginePause, APathCompletedDuringAPauseFinishesQuicklyAfterTheResume) {
    auto& board = startLevel({"S0", "I0", "I1", "F0"});
    advanceTo(4000);  // the start is full
    pause(true);
    recorder->clear();
    board.turn(2, 0);
    EXPECT_EQ(recorder->events(BusRecorder::engineTypes()),
              (Strings{"PipeEvent_lockAllPipes", "GameEvent_EndNodeFinded"}));
    EXPECT_FALSE(engine().isQuickFinishActive());
    EXPECT_TRUE(silenceFor(5000).empty());
    recorder->clear();
    pause(false);
    EXPECT_TRUE(engine().isQuickFinishActive());
    advance(2000);
    EXPECT_EQ(stampedFrom({"PipeEvent_fillPipe", "GameEvent_LevelComplete"}),
              (Strings{"@9000 PipeEvent_fillPipe(1,0,U)", "@9500 PipeEvent_fillPipe(2,0,U)",
                       "@10000 PipeEvent_fillPipe(3,0,U)", "@10500 GameEvent_LevelComplete(0)"}));
}

TEST_F(GameEnginePause, AResumeAfterTheFinishFilledLeavesTheClockStopped) {
    startLevel({"S0", "F0", "I0", "I0"});
    advanceTo(1200);  // the finish filled at 1 s, (2,0) is filling
    ASSERT_FALSE(engine().isLevelClockHeard());
    pause(true);
    advance(3000);
    pause(false);
    EXPECT_FALSE(engine().isLevelClockHeard());
    recorder->clear();
    advance(5000);
    EXPECT_EQ(recorder->count("GameEngineTimer_UpdateTime"), 0u);
    EXPECT_EQ(recorder->events({"GameEvent_LevelComplete"}), (Strings{"GameEvent_LevelComplete(0)"}));
}

TEST_F(GameEnginePause, PauseDuringTheReplayContinuesWithTheNextEntry) {
    rushWithThreeFilledSteps();
    advanceTo(10200);  // entry 0 played at 10.15 s
    pause(true);
    EXPECT_TRUE(silenceFor(5000).empty());
    pause(false);
    recorder->clear();
    advanceTo(15400);
    EXPECT_EQ(stampedFrom({"PipeEvent_cyanAnim"}),
              (Strings{"@15250 PipeEvent_cyanAnim(1,0,U)", "@15400 PipeEvent_cyanAnim(2,0,U)"}));
}

TEST_F(GameEnginePause, PauseInTheGapBeforeTheRushWaterHoldsIt) {
    rushWithThreeFilledSteps();
    advanceTo(10500);  // the last entry played at 10.45 s; the queue is empty, the replay is not over
    ASSERT_TRUE(engine().isCyanReplayActive());
    pause(true);
    EXPECT_TRUE(silenceFor(5000).empty());
    EXPECT_FALSE(engine().isWaterTimerHeard());
    pause(false);
    recorder->clear();
    advanceTo(15550);
    EXPECT_EQ(stampedFrom({"PipeEvent_fillPipe"}), (Strings{"@15550 PipeEvent_fillPipe(3,0,U)"}));
    EXPECT_EQ(engine().waterInterval(), 1u);
}

TEST_F(GameEnginePause, RushWaterHoldsAndResumesOnItsRhythm) {
    rushWithThreeFilledSteps();
    advanceTo(11300);  // rush water: 10.6 s and every 500 ms since
    pause(true);
    EXPECT_TRUE(silenceFor(5000).empty());
    pause(false);
    recorder->clear();
    advanceTo(16600);
    EXPECT_EQ(stampedFrom({"PipeEvent_fillPipe"}), (Strings{"@16600 PipeEvent_fillPipe(5,0,U)"}));
}

TEST_F(GameEnginePause, PauseStopsTheFreezeWhichThenNeedsItsRemainingTicks) {
    startLevel(kLongRun);
    advanceTo(4000);
    usePowerUp(PowerUpTypes::FREEZE);
    EXPECT_FALSE(engine().isFreezePowerUpAvailable());
    advanceTo(6500);  // two freeze ticks done
    pause(true);
    EXPECT_FALSE(engine().isFreezeTimerRunning());
    EXPECT_TRUE(silenceFor(10000).empty());
    pause(false);
    recorder->clear();
    advanceTo(19500);
    EXPECT_EQ(stampedFrom({"PowerupEvent_Deactivated"}), (Strings{"@19500 PowerupEvent_Deactivated(0)"}));
    EXPECT_TRUE(engine().isLevelClockHeard());
    EXPECT_TRUE(engine().isWaterTimerHeard());
    EXPECT_EQ(recorder->count("GameEngineTimer_UpdateTime"), 0u);
}

TEST_F(GameEnginePause, FreezeStopsClockAndWaterForFiveTicks) {
    startLevel(kLongRun);
    advanceTo(4000);
    usePowerUp(PowerUpTypes::FREEZE);
    EXPECT_EQ(recorder->events({"SoundEvent_Play(sounds/Freeze", "BusterEvent", "PowerupEvent_Updated"}),
              (Strings{"SoundEvent_Play(sounds/Freeze.mp3)", "BusterEvent_playAnim(happy)",
                       "PowerupEvent_Updated(-1)"}));
    recorder->clear();
    advanceTo(9000);
    EXPECT_EQ(recorder->events(BusRecorder::engineTypes()), (Strings{"PowerupEvent_Deactivated(0)"}));
    EXPECT_TRUE(engine().isFreezePowerUpAvailable());
    advanceTo(10000);
    EXPECT_EQ(recorder->events({"GameEngineTimer"}), (Strings{"GameEngineTimer_UpdateTime(85)"}));
}

TEST_F(GameEnginePause, FreezeDuringTheReplayHoldsItAndGivesRushModeBack) {
    rushWithThreeFilledSteps();
    advanceTo(10200);
    usePowerUp(PowerUpTypes::FREEZE);
    EXPECT_FALSE(engine().isRushModeActivated());
    EXPECT_TRUE(engine().isAdditionalTimePowerUpAvailable());
    recorder->clear();
    advanceTo(15200);
    EXPECT_EQ(recorder->events(BusRecorder::engineTypes()), (Strings{"PowerupEvent_Deactivated(0)"}));
    EXPECT_TRUE(engine().isRushModeActivated());
    advanceTo(15250);
    EXPECT_EQ(recorder->events({"PipeEvent_cyanAnim"}), (Strings{"PipeEvent_cyanAnim(1,0,U)"}));
}

// A freeze that ends after the replay's last entry and before its closing tick finds the queue
// empty: rush mode comes back with the water timer's handler, so the water goes on at its own
// rhythm (every third second) with its cyan flashes; the 500 ms rush water never starts.
TEST_F(GameEnginePause, FreezeEndingInTheReplayGapGivesTheWaterTimerBack) {
    rushWithThreeFilledSteps();
    advanceTo(10500);
    ASSERT_TRUE(engine().isCyanReplayActive());
    usePowerUp(PowerUpTypes::FREEZE);
    recorder->clear();
    advanceTo(18000);
    // The water timer's count stood at 9 since 10 s: ticks 10 and 11 at 16 and 17 s, tick 12 acts.
    EXPECT_EQ(stampedFrom({"PipeEvent_fillPipe", "PipeEvent_cyanAnim", "PowerupEvent_Deactivated"}),
              (Strings{"@15500 PowerupEvent_Deactivated(0)", "@18000 PipeEvent_fillPipe(3,0,U)",
                       "@18000 PipeEvent_cyanAnim(3,0,U)"}));
    EXPECT_TRUE(engine().isRushModeActivated());
    EXPECT_FALSE(engine().isCyanReplayActive());
    EXPECT_FALSE(engine().isCyanTimerHeard());
    EXPECT_EQ(engine().waterInterval(), 3u);
    advanceTo(19000);
    pause(true);
    EXPECT_TRUE(silenceFor(5000).empty());
    pause(false);
    recorder->clear();
    advanceTo(27000);
    // Tick 13 came at 19 s; the ticks of the pause are lost; 14 and 15 come at 25 and 26 s, and
    // 15 fills (4,0): the level goes on.
    EXPECT_EQ(stampedFrom({"PipeEvent_fillPipe"}), (Strings{"@26000 PipeEvent_fillPipe(4,0,U)"}));
}

// A freeze during the rush water (the replay is over): when it ends the water runs on at the
// rush water's 500 ms rhythm, else the level would hang.
TEST_F(GameEnginePause, FreezeDuringTheRushWaterGivesTheRushWaterBack) {
    rushWithThreeFilledSteps();
    advanceTo(11300);
    ASSERT_FALSE(engine().isCyanReplayActive());
    ASSERT_EQ(engine().waterInterval(), 1u);
    usePowerUp(PowerUpTypes::FREEZE);
    EXPECT_FALSE(engine().isRushModeActivated());
    EXPECT_TRUE(silenceFor(5000) == Strings{"PowerupEvent_Deactivated(0)"});
    EXPECT_TRUE(engine().isRushModeActivated());
    EXPECT_TRUE(engine().isWaterTimerHeard());
    recorder->clear();
    advanceTo(17700);
    // (5,0) fills from 16.6 s; at 17.6 s the water is stuck at the crossways piece: the rush
    // failure.
    EXPECT_EQ(stampedFrom({"PipeEvent_fillPipe", "PipeEvent_explode", "GameEvent_LevelComplete"}),
              (Strings{"@16600 PipeEvent_fillPipe(5,0,U)", "@17100 PipeEvent_fillPipe(5,0,U)",
                       "@17600 PipeEvent_explode(5,0)", "@17600 GameEvent_LevelComplete(1)"}));
}

TEST_F(GameEnginePause, TimeDuringAFreezeMovesTheWaterAndAPauseHoldsBoth) {
    startLevel(kLongRun);
    advanceTo(4000);
    usePowerUp(PowerUpTypes::FREEZE);
    advanceTo(5000);
    recorder->clear();
    usePowerUp(PowerUpTypes::ADDITIONAL_TIME);
    // The remaining time plus 15, reported at once.
    EXPECT_EQ(recorder->events({"GameEngineTimer", "SoundEvent"}),
              (Strings{"GameEngineTimer_UpdateTime(101)", "SoundEvent_Play(sounds/Time.mp3)"}));
    EXPECT_EQ(score().remainingTime(), 101u);
    EXPECT_TRUE(engine().isWaterTimerHeard());
    EXPECT_FALSE(engine().isLevelClockHeard());
    advanceTo(5500);
    pause(true);
    EXPECT_TRUE(silenceFor(10000).empty());
    pause(false);
    recorder->clear();
    advanceTo(19500);
    // The water counts on from tick 4 (ticks in the pause are lost) and acts on tick 6; the clock
    // stays stopped until the freeze ends.
    EXPECT_EQ(stampedFrom({"PipeEvent_fillPipe", "PowerupEvent_Deactivated", "GameEngineTimer"}),
              (Strings{"@17000 PipeEvent_fillPipe(1,0,U)", "@19500 PowerupEvent_Deactivated(0)"}));
}

TEST_F(GameEnginePause, UndoStepsWaitThroughAPause) {
    startLevel(kLongRun);
    advanceTo(13000);
    ASSERT_EQ(engine().lastFilledPipeStep(), 3);
    recorder->clear();
    usePowerUp(PowerUpTypes::UNDO);
    EXPECT_EQ(engine().lastFilledPipeStep(), 0);
    EXPECT_FALSE(engine().isUndoPowerUpAvailable());
    advanceTo(13100);
    EXPECT_EQ(stampedFrom({"PipeEvent_EmptyPipe"}), (Strings{"@13000.1 PipeEvent_EmptyPipe(3,0,U)"}));
    pause(true);
    EXPECT_TRUE(silenceFor(5000).empty());
    pause(false);
    advanceTo(19000);
    EXPECT_EQ(stampedFrom({"PipeEvent_EmptyPipe"}),
              (Strings{"@18300.1 PipeEvent_EmptyPipe(2,0,U)", "@18600.1 PipeEvent_EmptyPipe(1,0,U)"}));
    EXPECT_TRUE(engine().isUndoPowerUpAvailable());
}

TEST_F(GameEnginePause, PauseRequestsOutsideARunOnlySetTheFlag) {
    pause(true);
    EXPECT_TRUE(GameConfig::isGamePaused);
    EXPECT_FALSE(engine().isPaused());
    pause(false);
    EXPECT_FALSE(GameConfig::isGamePaused);
}

TEST_F(GameEnginePause, DeactivationPausesARunningLevelOnceAndOpensThePausePopup) {
    startLevel(kLongRun);
    advanceTo(1500);
    recorder->clear();
    PauseEvent away(PauseEvent::TRIGGER, true, true);
    context.dispatch(away);
    context.dispatch(away);
    EXPECT_EQ(
        recorder->events({"PauseEvent", "ScreenPopupEvent"}),
        (Strings{"PauseEvent_Trigger(true)", "ScreenPopupEvent_ShowPopup(ScreenManagerModel_Popup_PauseGame)",
                 "PauseEvent_Trigger(true)"}));
    EXPECT_TRUE(engine().isPaused());
    EXPECT_TRUE(GameConfig::isGamePaused);

    // Outside a level a deactivation does nothing at all.
    GameEngineEvent quit(GameEngineEvent::LEVEL_QUIT);
    context.dispatch(quit);
    pause(false);
    recorder->clear();
    context.dispatch(away);
    EXPECT_EQ(recorder->count("ScreenPopupEvent"), 0u);
    EXPECT_FALSE(GameConfig::isGamePaused);
}

TEST_F(GameEnginePause, RewardPipePausesOnceAndTheSameFillMayFinishTheLevel) {
    // The coin pipe and the finish fill in the same moment; the coin pipe reports first.
    startLevel({". S0", "C1 T1", ". F0"});
    advanceTo(1500);
    // The used reward is on file before the wheel opens.
    EXPECT_EQ(recorder->events({"GameEvent_CheckForPipeReward", "PauseEvent", "DbEvent", "ScreenPopupEvent",
                                "wheelEvent", "GameEvent_LevelComplete"}),
              (Strings{"GameEvent_CheckForPipeReward", "PauseEvent_Trigger(true)", "DbEvent_SaveGame",
                       "ScreenPopupEvent_ShowPopup(ScreenManagerModel_Popup_WheelOfFortune)",
                       "wheelEvent_wheelWillShow", "GameEvent_LevelComplete(0)"}));
    EXPECT_TRUE(engine().isRewardCollected());
    EXPECT_TRUE(context.injector().get<UserModel>().isRewardUsed(0, 0));

    // The next run of the level only notes the reward.
    pause(false);
    recorder->clear();
    startLevel({". S0", "C1 T1", ". F0"});
    advance(1500);
    EXPECT_EQ(recorder->count("PauseEvent"), 0u);
    EXPECT_EQ(recorder->count("ScreenPopupEvent"), 0u);
    EXPECT_TRUE(engine().isRewardCollected());
}

TEST_F(GameEnginePause, UndoEmptiesTheLastThreeStepsFrontFirst) {
    startLevel(kLongRun);
    advanceTo(16000);  // steps 0..4 are filled by 15.5 s
    ASSERT_EQ(engine().lastFilledPipeStep(), 4);
    recorder->clear();
    usePowerUp(PowerUpTypes::UNDO);
    EXPECT_EQ(engine().waterFlowTimeCounter(), 15u);  // 16 brought back to a whole interval
    advance(1000);
    EXPECT_EQ(stampedFrom({"PipeEvent_EmptyPipe", "SoundEvent", "HurryupEvent"}),
              (Strings{"@16000 HurryupEvent_Stop", "@16000 SoundEvent_Play(sounds/Steam.mp3)",
                       "@16000 SoundEvent_Play(sounds/Steam.mp3)", "@16000 SoundEvent_Play(sounds/Steam.mp3)",
                       "@16000.1 PipeEvent_EmptyPipe(4,0,U)", "@16300.1 PipeEvent_EmptyPipe(3,0,U)",
                       "@16600.1 PipeEvent_EmptyPipe(2,0,U)"}));
    EXPECT_EQ(engine().lastFilledPipeStep(), 1);
    EXPECT_FALSE(engine().isUndoPowerUpActive());
    // The next acting water tick is a whole interval after the use, and refills from step 1.
    recorder->clear();
    advanceTo(19000);
    EXPECT_EQ(stampedFrom({"PipeEvent_fillPipe"}), (Strings{"@19000 PipeEvent_fillPipe(2,0,U)"}));
}

TEST_F(GameEnginePause, UndoOfStepsOneAndZeroLeavesNothingToUndo) {
    startLevel(kLongRun);
    advanceTo(7000);
    ASSERT_EQ(engine().lastFilledPipeStep(), 1);
    usePowerUp(PowerUpTypes::UNDO);
    EXPECT_EQ(engine().lastFilledPipeStep(), -1);
    advance(1000);
    EXPECT_EQ(recorder->events({"PipeEvent_EmptyPipe"}),
              (Strings{"PipeEvent_EmptyPipe(1,0,U)", "PipeEvent_EmptyPipe(0,0,U)"}));
    EXPECT_FALSE(engine().isUndoPowerUpAvailable());
    // The water starts again from the start pipe.
    advance(3000);
    EXPECT_EQ(recorder->events({"PipeEvent_fillPipe"}).back(), "PipeEvent_fillPipe(0,0,U)");
}

TEST_F(GameEnginePause, ASecondUndoAfterTheFirstEmptiesTheStepsBelow) {
    startLevel(kLongRun);
    advanceTo(19000);  // steps 0..5 filled by 18.5 s
    ASSERT_EQ(engine().lastFilledPipeStep(), 5);
    usePowerUp(PowerUpTypes::UNDO);
    advance(1000);
    ASSERT_TRUE(engine().isUndoPowerUpAvailable());
    recorder->clear();
    usePowerUp(PowerUpTypes::UNDO);
    advance(1000);
    EXPECT_EQ(
        recorder->events({"PipeEvent_EmptyPipe"}),
        (Strings{"PipeEvent_EmptyPipe(2,0,U)", "PipeEvent_EmptyPipe(1,0,U)", "PipeEvent_EmptyPipe(0,0,U)"}));
}

TEST_F(GameEnginePause, RebuildInTheMiddleOfAnUndoDrainsTheCellsOfTheNewGraph) {
    auto& board = startLevel(kLongRun);
    advanceTo(13000);
    usePowerUp(PowerUpTypes::UNDO);
    advanceTo(13200);
    board.turn(3, 0);  // drained at 13.0001 s, turned, rebuilt: every node is new
    advanceTo(14000);
    EXPECT_EQ(
        recorder->events({"PipeEvent_EmptyPipe"}),
        (Strings{"PipeEvent_EmptyPipe(3,0,U)", "PipeEvent_EmptyPipe(2,0,U)", "PipeEvent_EmptyPipe(1,0,U)"}));
    const PathFinder* graph = engine().pathFinder();
    for (int row : {1, 2}) EXPECT_FALSE(graph->GetNodeAt(row, 0)->isAnyConnectionFilled()) << row;
    EXPECT_TRUE(graph->GetNodeAt(0, 0)->areAllConnectionsFilled());
}

TEST_F(GameEnginePause, ARestartWithinTheUndoDoesNotDrainTheNextBoard) {
    startLevel(kLongRun);
    advanceTo(13000);
    usePowerUp(PowerUpTypes::UNDO);
    advanceTo(13400);
    auto finish = std::make_shared<LevelFinishDataVO>();
    finish->finishType = 1;
    GameEngineEvent restart(GameEngineEvent::LEVEL_COMPLETED, nullptr, finish);
    context.dispatch(restart);
    recorder->clear();
    startLevel(kLongRun);
    advance(2000);
    EXPECT_EQ(recorder->count("PipeEvent_EmptyPipe"), 0u);
    EXPECT_TRUE(engine().isUndoPowerUpAvailable() == false);  // nothing filled yet in the new run
    EXPECT_FALSE(engine().isUndoPowerUpActive());
}

TEST_F(GameEnginePause, ASkipRestartOrQuitWithinTheUndoEndsItsSteps) {
    for (const std::string& how : {std::string("skip"), std::string("restart"), std::string("quit")}) {
        SCOPED_TRACE(how);
        startLevel(kLongRun);
        advanceTo(now() + 13000);
        usePowerUp(PowerUpTypes::UNDO);
        advance(400);  // one step drained, two to come
        if (how == "skip") {
            GameEngineEvent e(GameEngineEvent::SKIP_LEVEL);
            context.dispatch(e);
        } else if (how == "restart") {
            auto finish = std::make_shared<LevelFinishDataVO>();
            finish->finishType = 1;
            GameEngineEvent e(GameEngineEvent::LEVEL_COMPLETED, nullptr, finish);
            context.dispatch(e);
        } else {
            GameEngineEvent e(GameEngineEvent::LEVEL_QUIT);
            context.dispatch(e);
        }
        recorder->clear();
        // The pieces of the ended run stay on the display until the screen has gone.
        advance(1000);
        EXPECT_EQ(recorder->count("PipeEvent_EmptyPipe"), 0u);
    }
}

TEST_F(GameEnginePause, PowerUpAvailability) {
    startLevel(kLongRun, 10);
    EXPECT_TRUE(engine().isFreezePowerUpAvailable());
    EXPECT_TRUE(engine().isAdditionalTimePowerUpAvailable());
    EXPECT_FALSE(engine().isUndoPowerUpAvailable());  // nothing filled
    advanceTo(3500);
    EXPECT_TRUE(engine().isUndoPowerUpAvailable());
    usePowerUp(PowerUpTypes::UNDO);
    EXPECT_FALSE(engine().isUndoPowerUpAvailable());  // emptying
    advanceTo(10000);
    EXPECT_FALSE(engine().isAdditionalTimePowerUpAvailable());  // rush mode
}

TEST_F(GameEnginePause, AFreezeThatOutlivesItsRunOnlyReportsItsEnd) {
    startLevel(kLongRun);
    advanceTo(4000);
    usePowerUp(PowerUpTypes::FREEZE);
    GameEngineEvent quit(GameEngineEvent::LEVEL_QUIT);
    context.dispatch(quit);
    recorder->clear();
    advance(6000);
    EXPECT_EQ(recorder->events(BusRecorder::engineTypes()), (Strings{"PowerupEvent_Deactivated(0)"}));

    // A freeze of a run that a new initialisation replaced says nothing.
    startLevel(kLongRun);
    advanceTo(now() + 1000);
    usePowerUp(PowerUpTypes::FREEZE);
    recorder->clear();
    startLevel(kLongRun);
    advance(6000);
    EXPECT_EQ(recorder->count("PowerupEvent_Deactivated"), 0u);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// Every state of a run, paused: ten seconds of clock raise no engine event, and after the
// resume the run carries on from where it stood, at its own rhythm: `next` are the first of the
// water's (and the replay's, the freeze's, the undo's and the finish's) events after the resume.
struct PauseMatrixCase {
    const char* state;
    unsigned totalTime;
    std::vector<std::string> board;
    std::function<void(test::EngineFixture&)> reach;
    std::vector<std::string> next;
};
void PrintTo(const PauseMatrixCase& c, std::ostream* os) {
    *os << c.state;
}

class PauseMatrix : public ::testing::TestWithParam<PauseMatrixCase>, public test::EngineFixture {};

TEST_P(PauseMatrix, HoldsEverythingAndResumes) {
    const PauseMatrixCase& c = GetParam();
    startLevel(c.board, c.totalTime);
    c.reach(*this);
    ASSERT_TRUE(engine().isGameStarted());
    pause(true);
    recorder->clear();
    advance(10000);
    EXPECT_TRUE(recorder->events(test::BusRecorder::engineTypes()).empty())
        << ::testing::PrintToString(recorder->lines());
    recorder->clear();
    pause(false);
    advance(6000);  // long enough for a freeze paused at its start to run out
    std::vector<std::string> seen =
        recorder->stamped({"PipeEvent_fillPipe", "PipeEvent_cyanAnim", "PipeEvent_EmptyPipe",
                           "GameEvent_LevelComplete", "PowerupEvent_Deactivated"});
    seen.resize(std::min(seen.size(), c.next.size()));
    EXPECT_EQ(seen, c.next);
}

const std::vector<std::string> kRun = {"S0", "I0", "I0", "I0", "I0", "I0", "I1", "F0"};
const std::vector<std::string> kSolved = {"S0", "I0", "I0", "I0", "F0"};

// Times: the level clock and the water timer tick on the whole second from the start; the replay
// timer every 150 ms from rush mode's start (10 s); the rush water every 500 ms from 10.6 s. The
// ticks of the pause are lost, the counts keep their values.
const std::vector<PauseMatrixCase> kPauseCases = {
    // Water count 4 at the pause: 5 at 15 s, 6 at 16 s acts.
    {"running", 90, kRun, [](auto& f) { f.advanceTo(4000); }, {"@16000 PipeEvent_fillPipe(1,0,U)"}},
    // Warned at 6 s; the next acting tick (9, at 19 s) still fills nothing: the failure.
    {"warned",
     90,
     {"S0", "I1", "F0"},
     [](auto& f) { f.advanceTo(6500); },
     {"@19000 GameEvent_LevelComplete(1)"}},
    // (1,0) reported under the popup; the resume's water step goes on with (2,0) at once.
    {"quick_finish",
     90,
     kSolved,
     [](auto& f) { f.advanceTo(700); },
     {"@10700 PipeEvent_fillPipe(2,0,U)", "@11200 PipeEvent_fillPipe(3,0,U)",
      "@11700 PipeEvent_fillPipe(4,0,U)", "@12200 GameEvent_LevelComplete(0)"}},
    {"rush_replay",
     10,
     kRun,
     [](auto& f) { f.advanceTo(10200); },
     {"@20350 PipeEvent_cyanAnim(1,0,U)", "@20500 PipeEvent_cyanAnim(2,0,U)",
      "@20650 PipeEvent_fillPipe(3,0,U)"}},
    {"rush_gap",
     10,
     kRun,
     [](auto& f) { f.advanceTo(10500); },
     {"@20650 PipeEvent_fillPipe(3,0,U)", "@20650 PipeEvent_cyanAnim(3,0,U)",
      "@21150 PipeEvent_fillPipe(4,0,U)"}},
    {"rush_water",
     10,
     kRun,
     [](auto& f) { f.advanceTo(11300); },
     {"@21600 PipeEvent_fillPipe(5,0,U)", "@21600 PipeEvent_cyanAnim(5,0,U)"}},
    // One freeze tick and half of the next done: four more from the resume, a second apart.
    {"freeze",
     90,
     kRun,
     [](auto& f) {
         f.advanceTo(4000);
         f.usePowerUp(PowerUpTypes::FREEZE);
         f.advance(1500);
     },
     {"@19500 PowerupEvent_Deactivated(0)", "@21000 PipeEvent_fillPipe(1,0,U)"}},
    {"freeze_in_rush",
     10,
     kRun,
     [](auto& f) {
         f.advanceTo(10200);
         f.usePowerUp(PowerUpTypes::FREEZE);
     },
     {"@25200 PowerupEvent_Deactivated(0)", "@25300 PipeEvent_cyanAnim(1,0,U)",
      "@25450 PipeEvent_cyanAnim(2,0,U)"}},
    {"time_during_freeze",
     90,
     kRun,
     [](auto& f) {
         f.advanceTo(4000);
         f.usePowerUp(PowerUpTypes::FREEZE);
         f.advance(1000);
         f.usePowerUp(PowerUpTypes::ADDITIONAL_TIME);
     },
     {"@17000 PipeEvent_fillPipe(1,0,U)", "@19000 PowerupEvent_Deactivated(0)",
      "@20000 PipeEvent_fillPipe(2,0,U)"}},
    // Steps 2 and 1 still to empty, 200.1 ms and 500.1 ms after the resume; the water refills
    // from the start at the next acting tick.
    {"undo_emptying",
     90,
     kRun,
     [](auto& f) {
         f.advanceTo(13000);
         f.usePowerUp(PowerUpTypes::UNDO);
         f.advance(100);
     },
     {"@23300.1 PipeEvent_EmptyPipe(2,0,U)", "@23600.1 PipeEvent_EmptyPipe(1,0,U)",
      "@26000 PipeEvent_fillPipe(1,0,U)"}},
    {"quick_finish_in_rush",
     10,
     {"S0", "I0", "I0", "I1", "F0"},
     [](auto& f) {
         f.advanceTo(10200);
         f.board->turn(3, 0);
         f.advance(200);
     },
     {"@20400 PipeEvent_fillPipe(4,0,U)", "@20400 PipeEvent_cyanAnim(4,0,U)",
      "@20500 PipeEvent_cyanAnim(2,0,U)"}},
};

INSTANTIATE_TEST_SUITE_P(States, PauseMatrix, ::testing::ValuesIn(kPauseCases),
                         [](const ::testing::TestParamInfo<PauseMatrixCase>& info) {
                             return std::string(info.param.state);
                         });

}  // namespace
}  // namespace qm
