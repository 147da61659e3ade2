#include "modules/level/model/ScoreModel.h"

#include <gtest/gtest.h>

#include "support/EngineHarness.h"

namespace qm {
namespace {

ScoreModel scoredLevel(unsigned totalTime, unsigned totalPoint, unsigned remaining, int moves) {
    ScoreModel score;
    LevelDataVO level;
    level.totalTime = totalTime;
    level.totalPoint = totalPoint;
    score.initLevelDatas(level);
    score.reset();
    score.setMoveCount(moves);
    score.updateScore(remaining);
    return score;
}

struct WorkedExample {
    unsigned remaining;
    int moves;
    int perSecond;
    unsigned timePart;
    unsigned stars;
    unsigned starPart;
    int movePart;
    unsigned total;
};

TEST(ScoreModel, WorkedExamplesOfALevelOf5000PointsAnd90Seconds) {
    const WorkedExample examples[] = {
        {60, 10, 18, 18 * 60, 2, 2 * 833, 800, 18 * 60 + 2 * 833 + 800},
        {85, 0, 17, 17 * 85, 3, 3 * 833, 1000, 17 * 85 + 3 * 833 + 1000},
        {13, 3, 18, 234, 1, 833, 940, 234 + 833 + 940},
    };
    for (const WorkedExample& x : examples) {
        SCOPED_TRACE(x.remaining);
        ScoreModel s = scoredLevel(90, 5000, x.remaining, x.moves);
        EXPECT_EQ(s.pointValPerSec(), x.perSecond);
        EXPECT_EQ(s.pointValPerStar(), 833u);
        EXPECT_EQ(s.timeScore(), x.timePart);
        EXPECT_EQ(s.getStarRating(), x.stars);
        EXPECT_EQ(s.starScore(), x.starPart);
        EXPECT_EQ(s.moveScore(), x.movePart);
        EXPECT_EQ(s.getScore(), x.total);
    }
}

TEST(ScoreModel, SkippedLevelScoresNothing) {
    ScoreModel s = scoredLevel(90, 5000, 50, 7);
    s.setRemainingTime(0);
    s.levelSkipped();
    s.levelCompleted();
    EXPECT_EQ(s.timeScore(), 0u);
    EXPECT_EQ(s.getStarRating(), 0u);
    EXPECT_EQ(s.moveScore(), 0);
    EXPECT_EQ(s.getScore(), 0u);
}

struct StarCase {
    unsigned totalTime;
    unsigned remaining;
    unsigned stars;
};

TEST(ScoreModel, StarThresholdsAreStrictOnTheDividedThenScaledPercentage) {
    const StarCase cases[] = {
        {90, 72, 3},  // 80 %
        {90, 71, 2},  // 78.9 %
        {100, 80, 3},
        {100, 79, 2},  // exactly 79 % is not above 79
        {100, 50, 2},
        {100, 49, 1},
        {100, 15, 1},
        // 14 / 100 * 100 is a hair above 14 in doubles (14 * 100 / 100 would not be): 1 star.
        {100, 14, 1},
        {50, 7, 1},
        {100, 13, 0},
        {90, 0, 0},
        {90, 105, 3},  // more than the budget after the Time power-up
    };
    for (const StarCase& c : cases) {
        ScoreModel s = scoredLevel(c.totalTime, 5000, c.remaining, 0);
        EXPECT_EQ(s.getStarRating(), c.stars) << c.remaining << " of " << c.totalTime;
    }
    EXPECT_EQ(scoredLevel(90, 5000, 105, 0).getStarCounterPercentage(), 116u);
    EXPECT_EQ(scoredLevel(90, 5000, 60, 0).getStarCounterPercentage(), 66u);
}

TEST(ScoreModel, ALevelWithoutTimeGivesNoTimePointsStarsOrPercentage) {
    for (unsigned remaining : {0u, 15u}) {
        ScoreModel s = scoredLevel(0, 5000, remaining, 0);
        EXPECT_EQ(s.pointValPerSec(), 0) << remaining;
        EXPECT_EQ(s.timeScore(), 0u);
        EXPECT_EQ(s.getStarRating(), 0u);
        EXPECT_EQ(s.getStarCounterPercentage(), 0u);
        EXPECT_EQ(s.getScore(), 1000u);  // the move part only
    }
}

TEST(ScoreModel, MovePartFallsTo0AtFiftyMoves) {
    EXPECT_EQ(scoredLevel(90, 5000, 60, 49).moveScore(), 20);
    EXPECT_EQ(scoredLevel(90, 5000, 60, 50).moveScore(), 0);
    EXPECT_EQ(scoredLevel(90, 5000, 60, 75).moveScore(), 0);
}

TEST(ScoreModel, RushSuccessHasNoStarsAndCoinsStayOutOfTheScore) {
    ScoreModel s = scoredLevel(90, 5000, 60, 0);
    const unsigned before = s.getScore();
    s.setCoinRewardCount(4);
    s.rushModeActivated();
    s.updateScore(60);
    EXPECT_EQ(s.getStarRating(), 2u);  // not completed yet
    EXPECT_EQ(s.getScore(), before);
    s.levelCompleted();
    EXPECT_EQ(s.getStarRating(), 0u);
    EXPECT_EQ(s.getStarCounterPercentage(), 66u);  // keeps its last value
}

TEST(ScoreModel, InitialisationClearsTheFlagsAndResetClearsMovesAndCoins) {
    ScoreModel s = scoredLevel(90, 5000, 60, 10);
    s.setCoinRewardCount(2);
    s.rushModeActivated();
    s.levelSkipped();
    LevelDataVO level;
    level.totalTime = 90;
    level.totalPoint = 5000;
    s.initLevelDatas(level);
    s.updateScore(60);
    EXPECT_EQ(s.moveScore(), 800);  // the skip mark is gone, the moves are not
    s.reset();
    EXPECT_EQ(s.moveCount(), 0);
    EXPECT_EQ(s.coinRewardCount(), 0);
    s.levelCompleted();
    EXPECT_EQ(s.getStarRating(), 2u);  // the rush mark is gone
}

struct ScoreCommands : ::testing::Test, test::EngineFixture {
    // Water that keeps moving for 36 s before it is stuck.
    static std::vector<std::string> longRun() {
        std::vector<std::string> rows{"S0"};
        for (int i = 0; i < 12; ++i) rows.push_back("I0");
        rows.push_back("I1");
        rows.push_back("F0");
        return rows;
    }
};

TEST_F(ScoreCommands, ClockTicksScoreAndOnlyACompletionComputesAgain) {
    startLevel(longRun());
    advanceTo(30000);
    EXPECT_EQ(score().remainingTime(), 60u);
    EXPECT_EQ(score().getStarCounterPercentage(), 66u);
    score().setMoveCount(10);
    GameEngineEvent quit(GameEngineEvent::LEVEL_QUIT);
    context.dispatch(quit);
    EXPECT_EQ(score().moveScore(), 1000);  // a quit keeps the last tick's score

    startLevel(longRun());
    advance(30000);
    score().setMoveCount(10);
    auto finish = std::make_shared<LevelFinishDataVO>();
    finish->finishType = 1;
    GameEngineEvent complete(GameEngineEvent::LEVEL_COMPLETED, nullptr, finish);
    context.dispatch(complete);
    EXPECT_EQ(score().moveScore(), 800);
    EXPECT_EQ(score().getScore(), 18u * 60 + 2 * 833 + 800);
}

TEST_F(ScoreCommands, SkipTakes20CoinsAndScoresNothing) {
    startLevel({"S0", "I0", "I0", "I1", "F0"});
    advance(5000);
    recorder->clear();
    GameEngineEvent skip(GameEngineEvent::SKIP_LEVEL);
    context.dispatch(skip);
    EXPECT_EQ(recorder->events({"CoinEvent", "GameEvent_LevelComplete"}),
              (std::vector<std::string>{"CoinEvent_Remove", "GameEvent_LevelComplete(0)"}));
    EXPECT_EQ(score().getScore(), 0u);
    EXPECT_FALSE(engine().isGameStarted());
}

TEST_F(ScoreCommands, RushModeMakesTheFishAngry) {
    startLevel({"S0", "I0", "I1", "F0"}, 3);
    advance(3000);
    EXPECT_EQ(recorder->events({"GameEvent_RushModeActived", "BusterEvent"}),
              (std::vector<std::string>{"GameEvent_RushModeActived", "BusterEvent_playAnim(angry)"}));
}

}  // namespace
}  // namespace qm
