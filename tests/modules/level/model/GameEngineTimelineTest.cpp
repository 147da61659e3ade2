/*
 * Runs the level engine on small text boards, moves the harness's clock forward in milliseconds
 * and compares the recorded events with exact expectations. Three timers interleave here: the
 * one-second level clock, the water step and the 150 ms rush replay, so many tests assert the
 * order of events sharing a timestamp. A fill request is answered later by a pipeFilled report,
 * and that report lets the water move on. LevelComplete(0) marks success and LevelComplete(1)
 * failure. The last tests cover editor mode, the solution request and snapshots sent before a
 * level exists.
 */
#include <gtest/gtest.h>

#include "GameConfig.h"

#include "modules/level/model/GameEngineModel.h"
#include "modules/screenmanager/controller/events/ScreenChangeEvent.h"
#include "support/EngineHarness.h"

namespace qm {
namespace {

using test::EngineFixture;
using Strings = std::vector<std::string>;

// Combines the gtest fixture with the engine harness, so tests can use the harness's board, clock,
// recorder and engine directly.
struct GameEngineTimeline : ::testing::Test, EngineFixture {
    // Everything raised at one moment, in order, without the harness's own start events.
    Strings at(double t, const Strings& prefixes = {}) {
        // Selects by timestamp as well as by prefix. An empty prefix list keeps everything, so
        // comparisons without prefixes also fail on an unexpected extra event.
        Strings out;
        // The trailing space belongs to the match: without it, "@1000" would also accept lines
        // stamped "@10000". A fractional time is cut to whole milliseconds.
        const std::string stamp = "@" + std::to_string(static_cast<long long>(t)) + " ";
        // rfind with position 0 can match only at the start of the line, which makes it a
        // starts-with test. The stamp is then stripped, leaving the bare event text.
        for (const std::string& line : recorder->stamped(prefixes))
            if (line.rfind(stamp, 0) == 0) out.push_back(line.substr(stamp.size()));
        return out;
    }
};

TEST_F(GameEngineTimeline, ClockReports89AfterOneSecondAndTheStartFillsAtThree) {
    // Each string is one board row from top to bottom, so this is a single column, and events name
    // cells as (row,column). I0 carries water downwards, while I1 lies across and blocks it. With
    // no time given, the level lasts 90 s: the first tick reports 89.
    startLevel({"S0", "I1", "F0"});
    advanceTo(3000);
    EXPECT_EQ(at(1000), (Strings{"GameEngineTimer_UpdateTime(89)"}));
    EXPECT_EQ(at(2000), (Strings{"GameEngineTimer_UpdateTime(88)"}));
    EXPECT_EQ(at(3000), (Strings{"GameEngineTimer_UpdateTime(87)", "PipeEvent_fillPipe(0,0,U)",
                                 "PipeEvent_pipeStartedToFill(0,0)"}));
    EXPECT_EQ(engine().currentLevelRemainingTime(), 87);
}

// The water steps every 3 s. The start fills from 3.0 to 3.5 s, the step at 6 s finds nowhere to
// go and warns, and the next stuck step at 9 s ends the level.
TEST_F(GameEngineTimeline, StuckWaterWarnsThenFailsInOrder) {
    startLevel({"S0", "I1", "F0"});
    advanceTo(6000);
    EXPECT_EQ(at(3500), (Strings{"PipeEvent_pipeFilled(0,0,in U)"}));
    // The straight across the start's output is the only dry neighbour of the front.
    EXPECT_EQ(at(6000), (Strings{"GameEngineTimer_UpdateTime(84)", "HurryupEvent_Start(0,0)",
                                 "PipeEvent_StartHurry(0,0)", "PipeEvent_StartWiggle(1,0)",
                                 "BusterEvent_playAnim(sad)"}));
    advanceTo(9000);
    EXPECT_EQ(at(9000),
              (Strings{"GameEngineTimer_UpdateTime(81)", "GameEvent_PipesExploded", "PipeEvent_lockAllPipes",
                       "GameEvent_LevelComplete(1)", "HurryupEvent_Stop"}));
    EXPECT_FALSE(engine().isGameStarted());
    // Clearing first means the empty list proves that neither the clock nor the water raises
    // anything during the 20 s after the failure.
    recorder->clear();
    advance(20000);
    EXPECT_TRUE(recorder->lines().empty());
}

TEST_F(GameEngineTimeline, AFillBetweenTwoStuckStepsClearsTheWarning) {
    auto& board = startLevel({"S0", "I1", "I1", "F0"});
    advanceTo(6000);
    ASSERT_TRUE(engine().isUserWarned());
    advanceTo(7000);
    // Turned between two water steps. The path is still incomplete, so no quick finish starts and
    // the piece waits for the regular step at 9 s.
    board.turn(1, 0);  // now takes the water on, but the way is still blocked further down
    advanceTo(9000);
    EXPECT_EQ(at(9000, {"PipeEvent_fillPipe", "HurryupEvent", "GameEvent"}),
              (Strings{"PipeEvent_fillPipe(1,0,U)", "HurryupEvent_Stop"}));
    EXPECT_FALSE(engine().isUserWarned());
    // The count of stuck steps starts again after a fill: the block at 12 s only warns, now from
    // (1,0), and failure needs the further stuck step at 15 s.
    advanceTo(12000);
    EXPECT_EQ(at(12000, {"HurryupEvent", "GameEvent"}), (Strings{"HurryupEvent_Start(1,0)"}));
    advanceTo(15000);
    EXPECT_EQ(at(15000, {"GameEvent"}), (Strings{"GameEvent_PipesExploded", "GameEvent_LevelComplete(1)"}));
}

TEST_F(GameEngineTimeline, SuccessWaitsForTheSideBranchAndTheClockStopsAtTheFinish) {
    // Start top right; a T sends water left into a two-piece branch and down into the finish.
    startLevel({". . S0", "D0 I1 T1", ". . F0"});
    // Solved as stored: the quick finish runs from the initialisation on.
    EXPECT_TRUE(engine().isQuickFinishActive());
    advanceTo(1500);
    EXPECT_EQ(recorder->count("GameEvent_LevelComplete"), 0u);
    // Each piece takes 500 ms, so the T is full at 1.0 s, and the finish and (1,1) at 1.5 s. Each
    // report makes the engine request every reachable piece not yet reported full. The finish is
    // therefore requested again after (1,1) reports, and (1,0) is requested twice.
    EXPECT_EQ(
        at(1500, {"PipeEvent_pipeFilled", "PipeEvent_fillPipe", "GameEvent"}),
        (Strings{"PipeEvent_pipeFilled(1,1,in R)", "PipeEvent_fillPipe(2,2,U)", "PipeEvent_fillPipe(1,0,R)",
                 "PipeEvent_pipeFilled(2,2,in U)", "PipeEvent_fillPipe(1,0,R)"}));
    // The finish has just reported full, so the level clock is already detached although (1,0) is
    // still filling. That is why no tick appears at 2 s.
    EXPECT_FALSE(engine().isLevelClockHeard());
    advanceTo(2000);
    EXPECT_EQ(at(2000, {"PipeEvent_pipeFilled", "GameEvent", "GameEngineTimer"}),
              (Strings{"PipeEvent_pipeFilled(1,0,in R)", "GameEvent_LevelComplete(0)"}));
    EXPECT_EQ(recorder->count("GameEngineTimer_UpdateTime"), 1u);  // only the tick at 1 s
}

TEST_F(GameEngineTimeline, APieceBehindTheFinishMustFillToo) {
    startLevel({"S0", "F0", "I0"});
    advanceTo(1000);
    EXPECT_EQ(recorder->count("GameEvent_LevelComplete"), 0u);  // the finish is full, the straight is not
    advanceTo(1500);
    EXPECT_EQ(at(1500, {"GameEvent"}), (Strings{"GameEvent_LevelComplete(0)"}));
}

TEST_F(GameEngineTimeline, ALevelSolvedAtInitialisationLocksBeforeTheTimersStart) {
    startLevel({"S0", "I0", "F0"});
    // The path is found and announced twice: once during initialisation, before StartTimer, and
    // again when the UpdateLevelData snapshot is handled. Listeners must therefore tolerate
    // repeated fill, lock and end-node events.
    EXPECT_EQ(
        recorder->events({"GameEvent_LevelInitialize", "GameEngineTimer_StartTimer", "PipeEvent_fillPipe",
                          "PipeEvent_lockAllPipes", "GameEvent_EndNodeFinded", "GameEvent_UpdateLevelData"}),
        (Strings{"GameEvent_LevelInitialize", "PipeEvent_fillPipe(0,0,U)", "PipeEvent_lockAllPipes",
                 "GameEvent_EndNodeFinded", "GameEngineTimer_StartTimer", "GameEvent_UpdateLevelData",
                 "PipeEvent_fillPipe(0,0,U)", "PipeEvent_lockAllPipes", "GameEvent_EndNodeFinded"}));
    advanceTo(1500);
    EXPECT_EQ(at(1500, {"GameEvent"}), (Strings{"GameEvent_LevelComplete(0)"}));
}

TEST_F(GameEngineTimeline, AStartWithoutAFinishNeverMovesTheWater) {
    startLevel({"S0", "I0"});
    // Thirty seconds would hold ten regular water steps. Without a finish none of them fills
    // anything, and none counts as stuck either, so no warning appears.
    advanceTo(30000);
    EXPECT_EQ(recorder->count("PipeEvent_fillPipe"), 0u);
    EXPECT_EQ(recorder->count("HurryupEvent_Start"), 0u);
}

TEST_F(GameEngineTimeline, ABoardThatNeverReachesTheFinishNeverSucceeds) {
    // Every reachable piece fills, but the finish is turned away.
    startLevel({"S0", "I0", "F1"});
    // The two reachable pieces are full at 3.5 and 6.5 s, which must not pass for success. The
    // stuck steps at 9 and 12 s then bring the ordinary failure.
    advanceTo(8000);
    EXPECT_EQ(recorder->count("PipeEvent_pipeFilled"), 2u);
    EXPECT_EQ(recorder->count("GameEvent_LevelComplete(0)"), 0u);
    advanceTo(12000);
    EXPECT_EQ(recorder->events({"GameEvent_LevelComplete"}), (Strings{"GameEvent_LevelComplete(1)"}));
}

TEST_F(GameEngineTimeline, WarningSoundOnTheLastSixTicksThenRushMode) {
    startLevel({"S0", "I0", "I0", "I0", "I0", "I0", "I1", "F0"}, 10);
    advanceTo(10000);
    // With 10 s on the clock, the tick at 5 s leaves 5 and the tick at 10 s leaves 0. Both ends
    // count, which gives six sounds.
    Strings sounds = recorder->stamped({"SoundEvent_Play(sounds/Timer"});
    EXPECT_EQ(sounds, (Strings{"@5000 SoundEvent_Play(sounds/Timer_Run_out.mp3)",
                               "@6000 SoundEvent_Play(sounds/Timer_Run_out.mp3)",
                               "@7000 SoundEvent_Play(sounds/Timer_Run_out.mp3)",
                               "@8000 SoundEvent_Play(sounds/Timer_Run_out.mp3)",
                               "@9000 SoundEvent_Play(sounds/Timer_Run_out.mp3)",
                               "@10000 SoundEvent_Play(sounds/Timer_Run_out.mp3)"}));
    // The final tick still reports its time and plays its sound before rush mode is announced.
    EXPECT_EQ(at(10000),
              (Strings{"GameEngineTimer_UpdateTime(0)", "SoundEvent_Play(sounds/Timer_Run_out.mp3)",
                       "GameEvent_RushModeActived", "BusterEvent_playAnim(angry)"}));
    EXPECT_TRUE(engine().isRushModeActivated());
    EXPECT_FALSE(engine().isAdditionalTimePowerUpAvailable());
    EXPECT_FALSE(engine().isUndoPowerUpAvailable());
}

TEST_F(GameEngineTimeline, ALevelWithoutTimeReportsZeroAndRushesAtTheFirstTick) {
    // A total of 0 is already used up at the start, yet rush mode waits for the first clock tick
    // instead of beginning during initialisation.
    startLevel({"S0", "I0", "I1", "F0"}, 0);
    EXPECT_EQ(engine().currentLevelRemainingTime(), 0);
    advanceTo(1000);
    // The remaining time stops at 0 rather than wrapping round below it.
    EXPECT_EQ(at(1000, {"GameEngineTimer", "GameEvent"}),
              (Strings{"GameEngineTimer_UpdateTime(0)", "GameEvent_RushModeActived"}));
    EXPECT_EQ(engine().currentLevelRemainingTime(), 0);
    EXPECT_EQ(score().getStarRating(), 0u);
}

TEST_F(GameEngineTimeline, AHugeStoredTotalTimeNeverReadsNegative) {
    // 4000000000 is above the largest signed 32-bit value, 2147483647. Converted straight to such
    // an integer it would typically read as -294967296.
    startLevel({"S0", "I1", "F0"}, 4000000000u);
    EXPECT_GT(engine().currentLevelRemainingTime(), 0);
}

TEST_F(GameEngineTimeline, RushReplaysEvery150msThenTheWaterRunsEvery500ms) {
    startLevel({"S0", "I0", "I0", "I0", "I0", "I0", "I1", "F0"}, 10);
    advanceTo(10000);
    ASSERT_EQ(engine().lastFilledPipeStep(), 2);  // filled at 3.5, 6.5 and 9.5 s
    recorder->clear();
    // Steps 0 to 2 flash at 10.15, 10.30 and 10.45 s. The tick at 10.60 s has no entry left, so it
    // hands over to the water, which fills (3,0) at once.
    advanceTo(10600);
    EXPECT_EQ(recorder->stamped({"PipeEvent_cyanAnim", "PipeEvent_fillPipe", "SoundEvent"}),
              (Strings{"@10150 SoundEvent_Play(sounds/Rush_Effect.mp3)", "@10150 PipeEvent_cyanAnim(0,0,U)",
                       "@10300 SoundEvent_Play(sounds/Rush_Effect.mp3)", "@10300 PipeEvent_cyanAnim(1,0,U)",
                       "@10450 SoundEvent_Play(sounds/Rush_Effect.mp3)", "@10450 PipeEvent_cyanAnim(2,0,U)",
                       "@10600 PipeEvent_fillPipe(3,0,U)", "@10600 PipeEvent_cyanAnim(3,0,U)"}));
    EXPECT_EQ(engine().waterInterval(), 1u);
    recorder->clear();
    advanceTo(12100);
    // (4,0) is requested twice because its 500 ms fill ends just as the next 500 ms water step is
    // due. At 11.6 s the step runs before the report, still sees (4,0) as unfilled and asks again,
    // so (5,0) waits until 12.1 s.
    EXPECT_EQ(
        recorder->stamped({"PipeEvent_fillPipe", "SoundEvent"}),
        (Strings{"@11100 PipeEvent_fillPipe(4,0,U)", "@11100 SoundEvent_Play(sounds/Rush_Effect.mp3)",
                 "@11600 PipeEvent_fillPipe(4,0,U)", "@11600 SoundEvent_Play(sounds/Rush_Effect.mp3)",
                 "@12100 PipeEvent_fillPipe(5,0,U)", "@12100 SoundEvent_Play(sounds/Rush_Effect.mp3)"}));
    recorder->clear();
    // (5,0) fills at 12.6 s; at 13.1 s nothing can be filled: the rush failure.
    advanceTo(13100);
    EXPECT_EQ(at(13100, {"PipeEvent_explode", "GameEvent", "PipeEvent_lockAll"}),
              (Strings{"PipeEvent_explode(5,0)", "GameEvent_PipesExploded", "PipeEvent_lockAllPipes",
                       "GameEvent_LevelComplete(1)"}));
}

TEST_F(GameEngineTimeline, RushSuccessScoresNoStars) {
    auto& board = startLevel({"S0", "I0", "I1", "F0"}, 8);
    advanceTo(8000);
    ASSERT_TRUE(engine().isRushModeActivated());
    // By 8 s the start and (1,0) are full, so only two pieces remain, at 500 ms each. The 3 s
    // advance below leaves room for both.
    board.turn(2, 0);  // the path is complete now
    EXPECT_TRUE(engine().isQuickFinishActive());
    advance(3000);
    EXPECT_EQ(recorder->events({"GameEvent_LevelComplete"}), (Strings{"GameEvent_LevelComplete(0)"}));
    EXPECT_EQ(score().getStarRating(), 0u);
}

TEST_F(GameEngineTimeline, RushReplayFlashesAPieceOncePerEntrySideOfItsStep) {
    // The four-way at (2,1) is reached at step 4 from both sides.
    startLevel({". S0 .", "L3 T2 L0", "L2 X0 L1", "F0 I1 ."}, 20, 400);
    advanceTo(20000);
    ASSERT_GE(engine().lastFilledPipeStep(), 4);
    recorder->clear();
    // Steps 0 to 4 take one 150 ms tick each, however many pieces share a step. The four-way
    // flashes twice within a single tick, once for the right side and once for the left.
    advanceTo(20000 + 5 * 150);
    EXPECT_EQ(recorder->stamped({"PipeEvent_cyanAnim"}),
              (Strings{"@20150 PipeEvent_cyanAnim(0,1,U)", "@20300 PipeEvent_cyanAnim(1,1,U)",
                       "@20450 PipeEvent_cyanAnim(1,2,L)", "@20450 PipeEvent_cyanAnim(1,0,R)",
                       "@20600 PipeEvent_cyanAnim(2,2,U)", "@20600 PipeEvent_cyanAnim(2,0,U)",
                       "@20750 PipeEvent_cyanAnim(2,1,R)", "@20750 PipeEvent_cyanAnim(2,1,L)"}));
}

TEST_F(GameEngineTimeline, FillReportsAfterTheEndAndForEmptyCellsChangeNothing) {
    auto& board = startLevel({"S0", "I1", "F0"});
    // At 3.1 s the start is still filling and its own report is due at 3.5 s. The step is
    // therefore still -1, and any change would come from the stray reports.
    advanceTo(3100);
    // A report for a cell without a node, and outside the board.
    for (auto [r, c] : {std::pair{5, 5}, std::pair{-1, 0}}) {
        PipeEvent stray(PipeEvent::PIPE_FILLED, r, c, -1, FilledFlags{true, true, true, true},
                        Directions::UP);
        context.dispatch(stray);
    }
    EXPECT_EQ(engine().lastFilledPipeStep(), -1);
    GameEngineEvent quit(GameEngineEvent::LEVEL_QUIT);
    context.dispatch(quit);
    recorder->clear();
    advanceTo(4000);  // the start's fill report arrives after the run ended
    EXPECT_EQ(recorder->events(), (Strings{"PipeEvent_pipeFilled(0,0,in U)"}));
    EXPECT_EQ(engine().lastFilledPipeStep(), -1);
    (void)board;
}

// Regular steps have filled (0,0) and (1,0) by 7 s, so the last step is 1. The report from below
// counts as step 0 and must not pull that back. The same piece reported from above has step 2 and
// moves it on.
TEST_F(GameEngineTimeline, AReportThroughAnUndiscoveredSideCountsAsStepZero) {
    startLevel({"S0", "I0", "I0", "I1", "F0"});
    advanceTo(7000);
    ASSERT_EQ(engine().lastFilledPipeStep(), 1);
    // (2,0) reports water that came in from below, a side the search never reached it by.
    PipeEvent odd(PipeEvent::PIPE_FILLED, 2, 0, -1, FilledFlags{true, true, true, true}, Directions::DOWN);
    context.dispatch(odd);
    EXPECT_EQ(engine().lastFilledPipeStep(), 1);
    PipeEvent known(PipeEvent::PIPE_FILLED, 2, 0, -1, FilledFlags{true, true, true, true}, Directions::UP);
    context.dispatch(known);
    EXPECT_EQ(engine().lastFilledPipeStep(), 2);
}

TEST_F(GameEngineTimeline, SkipRestartAndQuitEndTheRunFromAnyState) {
    for (const std::string& how : {std::string("skip"), std::string("restart"), std::string("quit")}) {
        SCOPED_TRACE(how);
        startLevel({"S0", "I0", "I0", "I0", "I1", "F0"}, 10);
        // The harness's clock keeps running across the loop, so the second and third runs need
        // their times measured from their own start.
        const double t0 = now();
        advanceTo(t0 + 10300);  // inside the rush replay: entries 0 and 1 played
        ASSERT_TRUE(engine().isCyanReplayActive());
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
        EXPECT_FALSE(engine().isGameStarted());
        recorder->clear();
        // Entries 0 and 1 flashed at 10.15 and 10.30 s, leaving only entry 2. The 10 s advance
        // also lets the replay finish before the next pass starts a new level.
        advance(10000);
        // The replay plays its last entry on the finished board; no water moves, nothing fails.
        EXPECT_EQ(recorder->events(test::BusRecorder::engineTypes()),
                  (Strings{"SoundEvent_Play(sounds/Rush_Effect.mp3)", "PipeEvent_cyanAnim(2,0,U)"}));
        EXPECT_FALSE(engine().isCyanReplayActive());
        EXPECT_FALSE(engine().isWaterTimerHeard());
    }
}

// The level clock runs out during the quick finish, and the fills then complete the level while
// the replay is still flashing the water already in the pipes.
TEST_F(GameEngineTimeline, ASuccessDuringTheRushReplayLetsTheReplayPlayOut) {
    // The last argument sets the fill time to 100 ms. Water steps from 3 to 18 s fill rows 0 to 5,
    // so six replay entries are waiting when the clock runs out at 19 s.
    auto& board = startLevel({"S0", "I0", "I0", "I0", "I0", "I0", "I1", "F0"}, 19, 100);
    advanceTo(19000);
    ASSERT_TRUE(engine().isRushModeActivated());
    ASSERT_EQ(engine().lastFilledPipeStep(), 5);
    advanceTo(19200);  // entry 0 flashed at 19.15 s
    recorder->clear();
    board.turn(6, 0);  // the path is complete: (6,0) and the finish fill 100 ms apart
    advanceTo(21000);
    // Two sequences overlap. Fills requested in rush mode flash their piece at once, while the
    // replay continues on its own 150 ms beat from 19.15 s. Success at 19.4 s leaves entries 2 to
    // 5 still to play, the last at 19.9 s.
    EXPECT_EQ(recorder->stamped({"GameEvent_LevelComplete", "PipeEvent_cyanAnim", "PipeEvent_fillPipe"}),
              (Strings{"@19200 PipeEvent_fillPipe(6,0,U)", "@19200 PipeEvent_cyanAnim(6,0,U)",
                       "@19300 PipeEvent_cyanAnim(1,0,U)", "@19300 PipeEvent_fillPipe(7,0,U)",
                       "@19300 PipeEvent_cyanAnim(7,0,U)", "@19400 GameEvent_LevelComplete(0)",
                       "@19450 PipeEvent_cyanAnim(2,0,U)", "@19600 PipeEvent_cyanAnim(3,0,U)",
                       "@19750 PipeEvent_cyanAnim(4,0,U)", "@19900 PipeEvent_cyanAnim(5,0,U)"}));
    EXPECT_FALSE(engine().isCyanReplayActive());
}

// The board goes with every screen change: what is left of a finished run's replay stops there,
// so nothing flashes on the next screen's pieces. A live run's replay is not touched.
TEST_F(GameEngineTimeline, AScreenChangeEndsTheReplayOfAFinishedRunOnly) {
    startLevel({"S0", "I0", "I0", "I0", "I1", "F0"}, 10);
    advanceTo(10200);
    // Entry 0 flashed at 10.15 s. The first dispatch reaches a running level, so entry 1 must
    // still appear on time at 10.30 s.
    ScreenChangeEvent menu(ScreenChangeEvent::CHANGE_SCREEN, "ScreenList_MainMenu");
    context.dispatch(menu);
    EXPECT_TRUE(engine().isCyanReplayActive());
    recorder->clear();
    advanceTo(10300);
    EXPECT_EQ(recorder->events({"PipeEvent_cyanAnim"}), (Strings{"PipeEvent_cyanAnim(1,0,U)"}));

    GameEngineEvent quit(GameEngineEvent::LEVEL_QUIT);
    context.dispatch(quit);
    // The same event now arrives after the quit, with entry 2 still pending. Both the replay state
    // and its timer listener have to go, otherwise that entry would flash later.
    context.dispatch(menu);
    EXPECT_FALSE(engine().isCyanReplayActive());
    EXPECT_FALSE(engine().isCyanTimerHeard());
    recorder->clear();
    advance(5000);
    EXPECT_TRUE(recorder->events(test::BusRecorder::engineTypes()).empty());
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

struct GameEngineEditor : ::testing::Test, test::EngineFixture {};

TEST_F(GameEngineEditor, EditorModeBuildsNothingAtInitLocksNothingAndNeverSucceeds) {
    // Has to be set before startLevel, because the flag decides whether the initialisation builds
    // a graph.
    GameConfig::isEditorMode = true;
    startLevel({"S0", "I0", "F0"});
    // The initialisation made no graph; the first snapshot finds the path without announcing it.
    EXPECT_EQ(recorder->events({"PipeEvent_lockAllPipes", "GameEvent_EndNodeFinded"}),
              std::vector<std::string>{});
    EXPECT_EQ(recorder->events({"PipeEvent_fillPipe"}),
              (std::vector<std::string>{"PipeEvent_fillPipe(0,0,U)"}));
    advance(5000);
    EXPECT_EQ(recorder->count("GameEvent_LevelComplete"), 0u);
    // Three full pieces within 5 s show the quick finish pace of 500 ms each; regular 3 s steps
    // would have filled only the start. Success is withheld even though the whole path is full.
    EXPECT_EQ(recorder->count("PipeEvent_pipeFilled"), 3u);
}

TEST_F(GameEngineEditor, ShowSolutionPathTurnsTheQuickFinishOn) {
    // (2,0) lies across the path, so the board is unsolved and the quick finish starts off. Only
    // the request below turns it on.
    startLevel({"S0", "I0", "I1", "F0"});
    EXPECT_FALSE(engine().isQuickFinishActive());
    GameEngineEvent show(GameEngineEvent::SHOW_SOLUTION_PATH);
    context.dispatch(show);
    EXPECT_TRUE(engine().isQuickFinishActive());
}

TEST_F(GameEngineEditor, SnapshotsBeforeAnyInitialisationAreIgnored) {
    // Builds a board without starting a level, so the update reaches an engine that was never
    // initialised. The path finder must stay without nodes and both ids at -1, even though this
    // board is solvable as it stands.
    auto level = test::boardFromText({"S0", "I0", "F0"});
    GameEngineEvent update(GameEngineEvent::UPDATE_LEVEL_DATA, level);
    context.dispatch(update);
    EXPECT_EQ(engine().pathFinder()->getNodesByStep(), nullptr);
    EXPECT_EQ(engine().currentLevelId(), -1);
    EXPECT_EQ(engine().currentWorldId(), -1);
    EXPECT_EQ(recorder->count("PipeEvent_fillPipe"), 0u);
}

}  // namespace
}  // namespace qm
