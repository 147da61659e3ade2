#include <gtest/gtest.h>

#include "modules/level/model/GameEngineModel.h"
#include "support/EngineHarness.h"

namespace qm {
namespace {

using test::EngineFixture;
using Strings = std::vector<std::string>;

struct GameEngineFlags : ::testing::Test, EngineFixture {};

// Tile records hold copies of the flags: the engine sees a piece's water only through a
// snapshot, a fill report or its own undo, never by sharing the piece's list.
TEST_F(GameEngineFlags, TileRecordsHoldCopiesTakenAtSnapshotsAndReports) {
    auto& board = startLevel({"S0", "I0", "I0", "I1", "F0"});
    const PathFinder* graph = engine().pathFinder();
    advanceTo(3200);  // the start is filling
    // The board's own flags change under the engine: nothing is seen until a report or snapshot.
    board.at(1, 0)->filled = {true, true, true, true};
    EXPECT_FALSE(graph->GetNodeAt(1, 0)->isAnyConnectionFilled());
    board.sendSnapshot();
    graph = engine().pathFinder();
    EXPECT_TRUE(graph->GetNodeAt(1, 0)->areAllConnectionsFilled());
    board.at(1, 0)->filled = {false, false, false, false};
    EXPECT_TRUE(graph->GetNodeAt(1, 0)->areAllConnectionsFilled());

    // A report's flags are copied into the node's tile record: the report's list stays its own.
    FilledFlags reported{true, false, true, false};
    PipeEvent report(PipeEvent::PIPE_FILLED, 2, 0, -1, reported, Directions::UP);
    context.dispatch(report);
    const TileDataVO& tile = *graph->GetNodeAt(2, 0)->tileData;
    EXPECT_EQ(tile.filledDirections, reported);
    EXPECT_NE(&tile.filledDirections, &*report.filledDirections());
    // A fill request changes nothing: the start, still filling, counts as dry.
    EXPECT_FALSE(graph->GetNodeAt(0, 0)->isAnyConnectionFilled());
}

TEST_F(GameEngineFlags, ADoublePieceFillsChannelByChannel) {
    // Down the vertical channel of the double straight at step 1, back through its horizontal
    // channel at step 5 (the finish stays out of reach).
    startLevel({"S0 . F0", "H0 L0 .", "L2 L1 ."}, 90, 400);
    advanceTo(6500);
    const PathNode* dbl = engine().pathFinder()->GetNodeAt(1, 0);
    ASSERT_NE(dbl, nullptr);
    EXPECT_TRUE(dbl->isConnectedSideFilled(Directions::UP));
    EXPECT_TRUE(dbl->isConnectedSideFilled(Directions::DOWN));
    EXPECT_FALSE(dbl->isConnectedSideFilled(Directions::LEFT));
    EXPECT_FALSE(dbl->isConnectedSideFilled(Directions::RIGHT));
    EXPECT_FALSE(dbl->areAllConnectionsFilled());
    advanceTo(18000);  // (2,0) at 9 s, (2,1) at 12 s, (1,1) at 15 s, the double again at 18 s
    // The node is visited at both of its steps, so each channel is asked for twice.
    EXPECT_EQ(recorder->stamped({"PipeEvent_fillPipe(1,0"}),
              (Strings{"@6000 PipeEvent_fillPipe(1,0,U)", "@6000 PipeEvent_fillPipe(1,0,U)",
                       "@18000 PipeEvent_fillPipe(1,0,R)", "@18000 PipeEvent_fillPipe(1,0,R)"}));
    advanceTo(18400);
    EXPECT_TRUE(engine().pathFinder()->GetNodeAt(1, 0)->areAllConnectionsFilled());
}

TEST_F(GameEngineFlags, UndoOnADoublePieceDrainsOnlyTheEnteredChannel) {
    // The double straight takes the water twice; undo the second pass only.
    startLevel({"S0 . F0", "H0 L0 .", "L2 L1 ."}, 90, 400);
    advanceTo(18500);
    ASSERT_EQ(engine().lastFilledPipeStep(), 5);
    recorder->clear();
    usePowerUp(2);
    advance(200);
    EXPECT_EQ(recorder->events({"PipeEvent_EmptyPipe"}), (Strings{"PipeEvent_EmptyPipe(1,0,R)"}));
    const PathNode* dbl = engine().pathFinder()->GetNodeAt(1, 0);
    EXPECT_TRUE(dbl->isConnectedSideFilled(Directions::UP));
    EXPECT_FALSE(dbl->isConnectedSideFilled(Directions::RIGHT));
    EXPECT_FALSE(board->at(1, 0)->filled[Directions::LEFT]);
    EXPECT_TRUE(board->at(1, 0)->filled[Directions::DOWN]);
}

TEST_F(GameEngineFlags, CompletionNeedsEveryEntrySideOfItsStep) {
    // The four-way at (2,1) is reached at step 4 through its RIGHT and LEFT sides.
    auto& board = startLevel({". S0 .", "L3 T2 L0", "L2 X0 L1", ". F0 ."});
    board.ignoreFills = true;  // the test answers for the pieces
    auto report = [&](int r, int c, FilledFlags flags, int in) {
        PipeEvent e(PipeEvent::PIPE_FILLED, r, c, -1, flags, in);
        context.dispatch(e);
    };
    const FilledFlags full{true, true, true, true};
    report(0, 1, full, Directions::UP);
    report(1, 1, full, Directions::UP);
    report(1, 2, full, Directions::LEFT);
    report(1, 0, full, Directions::RIGHT);
    report(2, 2, full, Directions::UP);
    report(2, 0, full, Directions::UP);
    // Water on three sides of the four-way, not on its LEFT: the finish can fill from it...
    report(2, 1, FilledFlags{false, true, true, true}, Directions::RIGHT);
    report(3, 1, full, Directions::UP);
    EXPECT_EQ(recorder->count("GameEvent_LevelComplete"), 0u);
    // ...but the level is complete only once the LEFT entry side holds water too.
    report(2, 1, full, Directions::LEFT);
    EXPECT_EQ(recorder->events({"GameEvent_LevelComplete"}), (Strings{"GameEvent_LevelComplete(0)"}));
}

TEST_F(GameEngineFlags, ALastFilledStepBeyondAShortenedStepListIsTreatedAsEmpty) {
    auto& board = startLevel({"S0", "I0", "I0", "I0", "I1", "F0"}, 13);
    advanceTo(12600);
    ASSERT_EQ(engine().lastFilledPipeStep(), 3);
    // The run is cut after step 1: a test-only turn of a filled piece.
    board.at(2, 0)->rotation = 1;
    board.at(2, 0)->tappable = true;
    board.sendSnapshot();
    ASSERT_EQ(engine().pathFinder()->getNodesByStep()->size(), 2u);
    // Undo over steps 3 and 2 finds nothing there; step 1 still drains.
    usePowerUp(2);
    advance(1000);
    EXPECT_EQ(recorder->events({"PipeEvent_EmptyPipe"}), (Strings{"PipeEvent_EmptyPipe(1,0,U)"}));
    EXPECT_EQ(recorder->count("SoundEvent_Play(sounds/Steam"), 1u);
    EXPECT_EQ(engine().lastFilledPipeStep(), 0);
}

TEST_F(GameEngineFlags, RushFailureAfterAShortenedStepListThrowsNothingBeyondIt) {
    auto& board = startLevel({"S0", "I0", "I0", "I0", "I1", "F0"}, 13);
    advanceTo(12600);
    ASSERT_EQ(engine().lastFilledPipeStep(), 3);
    board.at(1, 0)->rotation = 1;  // only the start is left in the step list
    board.sendSnapshot();
    recorder->clear();
    advanceTo(15000);
    // Replay entries for steps 1 to 3 are empty, the rush water finds nothing, and the explosion
    // has no piece at step 3 to throw.
    EXPECT_EQ(recorder->events({"PipeEvent_cyanAnim", "PipeEvent_explode", "GameEvent_LevelComplete"}),
              (Strings{"PipeEvent_cyanAnim(0,0,U)", "GameEvent_LevelComplete(1)"}));
}

TEST_F(GameEngineFlags, ARecordClaimingAHugeBoardRunsOnTheTilesItHolds) {
    // A damaged save: counts far beyond the three tiles the record holds. The board shows what
    // the record holds.
    auto held = test::boardFromText({"S0", "I0", "F0"});
    board = std::make_unique<test::FakeBoard>(context, *held);
    auto claimed = std::make_shared<LevelDataVO>(*held);
    claimed->rowCount = 100000;
    claimed->columnCount = 100000;
    plat::Log::Capture log;
    GameEngineEvent init(GameEngineEvent::LEVEL_INITIALIZED, claimed);
    context.dispatch(init);
    EXPECT_TRUE(log.contains("holds 3 x 1"));
    EXPECT_EQ(engine().pathFinder()->rowCount(), 3u);
    EXPECT_EQ(engine().pathFinder()->columnCount(), 1u);
    GameEngineTimerEvent start(GameEngineTimerEvent::START_TIMER);
    context.dispatch(start);
    board->sendSnapshot();
    advance(2000);
    EXPECT_EQ(recorder->events({"GameEvent_LevelComplete"}), (Strings{"GameEvent_LevelComplete(0)"}));
}

TEST_F(GameEngineFlags, WaterSideOfATileForTheCross) {
    startLevel({"S0", "I0", "I1", "F0"});
    advanceTo(6600);  // start and (1,0) are full
    EXPECT_EQ(engine().getNodeInputDirection(1, 0), Directions::UP);
    EXPECT_EQ(engine().getNodeInputDirection(0, 0), -1);  // the start has no parent
    EXPECT_EQ(engine().getNodeInputDirection(2, 0), -1);  // no parent: the straight is turned away
    EXPECT_EQ(engine().getNodeInputDirection(5, 5), -1);
    // The play screen replaces the turned straight with a four-way that receives the water.
    board->replace(2, 0, TileTypes::PIPE_FOUR_WAY);
    EXPECT_EQ(engine().getNodeInputDirection(2, 0), Directions::UP);
    EXPECT_TRUE(engine().isQuickFinishActive());
}

}  // namespace
}  // namespace qm
