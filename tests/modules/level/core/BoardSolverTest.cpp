#include "modules/level/core/BoardSolver.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "support/BoardText.h"

namespace qm {
namespace {

using test::boardFromText;

struct BoardSolving : ::testing::Test {
    BoardSolving() { plat::Log::setEcho(false); }
    ~BoardSolving() override { plat::Log::setEcho(true); }
    static BoardSolver::Solution solve(const std::vector<std::string>& rows,
                                       BoardSolver::Options options = {}) {
        return BoardSolver::solve(*boardFromText(rows), options);
    }
};

TEST_F(BoardSolving, TurnsTheStraightAcrossTheWayWithTheFewestTaps) {
    const auto s = solve({"S0", "I1", "F0"});
    ASSERT_TRUE(s.found);
    EXPECT_EQ(s.finishStep, 2);
    EXPECT_EQ(s.taps, 1u);  // rotation 2 lets the water through as rotation 0 does
    ASSERT_EQ(s.turns.size(), 1u);
    EXPECT_EQ(s.turns[0].row, 1);
    EXPECT_EQ(s.turns[0].taps, 1u);
    EXPECT_EQ(s.turns[0].step, 1);
    EXPECT_EQ(s.rotations[1], 2u);
    EXPECT_TRUE(BoardSolver::reachesFinish(*boardFromText({"S0", "I1", "F0"}), s.rotations));
}

TEST_F(BoardSolving, OnlyPiecesThatTurnInPlayAreTurned) {
    // A locked straight, a dead end, a coin pipe and a finish never turn during play.
    for (const std::vector<std::string>& rows : std::vector<std::vector<std::string>>{
             {"S0", "I1!", "F0"}, {"S0", "D0", "F0"}, {"S0", "C0", "F0"}, {"S0", "I0", "F2"}}) {
        const auto s = solve(rows);
        EXPECT_FALSE(s.found) << rows[1] << " " << rows[2];
        EXPECT_FALSE(s.gaveUp);
    }
    EXPECT_FALSE(BoardSolver::turnsInPlay(TileTypes::PIPE_START, false));
    EXPECT_FALSE(BoardSolver::turnsInPlay(TileTypes::PIPE_L, true));
    EXPECT_TRUE(BoardSolver::turnsInPlay(TileTypes::PIPE_FOUR_WAY, false));
}

TEST_F(BoardSolving, ABoardWonAsStoredNeedsNoTurn) {
    EXPECT_TRUE(BoardSolver::reachesFinish(*boardFromText({"S0", "I0", "F0"})));
    const auto s = solve({"S0", "I0", "F0"});
    ASSERT_TRUE(s.found);
    EXPECT_EQ(s.taps, 0u);
    EXPECT_TRUE(s.turns.empty());
}

TEST_F(BoardSolving, ACellToReachTakesTheTurnThatFeedsIt) {
    // The T-cross under the start reaches the finish at rotation 3 (one tap) without the coin
    // pipe, and at rotation 1 (three taps) with it.
    const std::vector<std::string> board = {". S0 .", "C1 T2 .", ". F0 ."};
    const auto quickest = solve(board);
    ASSERT_TRUE(quickest.found);
    EXPECT_EQ(quickest.taps, 1u);
    EXPECT_EQ(quickest.rotations[4], 3u);
    BoardSolver::Options coin;
    coin.mustReach = {{1, 0}};
    const auto rewarded = solve(board, coin);
    ASSERT_TRUE(rewarded.found);
    EXPECT_EQ(rewarded.taps, 3u);
    EXPECT_EQ(rewarded.rotations[4], 1u);
    EXPECT_EQ(rewarded.finishStep, 2);
}

TEST_F(BoardSolving, TheWayMayCrossItselfThroughADoublePiece) {
    // Down through the double straight, round the loop, and back across it to the finish.
    const auto s = solve({"S3 L0 .", "F1 H0 L3", ". L0 L1"});
    ASSERT_TRUE(s.found);
    EXPECT_EQ(s.finishStep, 7);
    EXPECT_EQ(s.taps, 3u);
    EXPECT_EQ(s.rotations[7], 2u);  // row 2, column 1
    EXPECT_EQ(s.rotations[5], 0u);  // row 1, column 2
}

TEST_F(BoardSolving, TheShortestWayWinsOverOneWithFewerTaps) {
    // As stored the water already reaches the finish round by the right, in five pieces; one tap
    // on the lower T-cross opens the way straight down, in three.
    const std::vector<std::string> board = {"S3 T0 L0", ". T0 L1", ". F0 ."};
    EXPECT_TRUE(BoardSolver::reachesFinish(*boardFromText(board)));
    const auto s = solve(board);
    ASSERT_TRUE(s.found);
    EXPECT_EQ(s.finishStep, 3);
    EXPECT_EQ(s.taps, 1u);
    EXPECT_EQ(s.rotations[4], 1u);
}

TEST_F(BoardSolving, TheWorkBoundEndsTheSearch) {
    BoardSolver::Options tight;
    tight.nodeLimit = 1;
    const auto s = solve({"S0 L0 L0", "L0 L0 L0", "L0 L0 F0"}, tight);
    EXPECT_FALSE(s.found);
    EXPECT_TRUE(s.gaveUp);
}

TEST_F(BoardSolving, ABoardWithoutStartOrFinishHasNoSolution) {
    EXPECT_FALSE(solve({"I0", "F0"}).found);
    EXPECT_FALSE(solve({"S0", "I0"}).found);
}

}  // namespace
}  // namespace qm
