#include "modules/user/model/UserModel.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(UserModel, ANewPlayer) {
    UserModel user;
    EXPECT_EQ(user.getUserCoins(), 100);
    EXPECT_EQ(user.getUserName(), "Player");
    EXPECT_EQ(user.getLastUnlockedWorld(), 0);
    EXPECT_EQ(user.getLastUnlockedLevel(), 0);
    EXPECT_EQ(user.getLastFilledWorld(), -1);
    EXPECT_EQ(user.getLastFilledLevel(), -1);
    EXPECT_TRUE(user.isHard());
    EXPECT_FALSE(user.isIntroWatched());
    EXPECT_EQ(user.getTotalScore(), 0);
    EXPECT_TRUE(user.userModelData()->levelData.empty());
}

TEST(UserModel, CoinsNeverGoBelowZeroThroughARemoval) {
    UserModel user;
    user.removeCoins(95);
    EXPECT_EQ(user.getUserCoins(), 5);
    user.removeCoins(20);
    EXPECT_EQ(user.getUserCoins(), 0);
    user.addCoins(12);
    EXPECT_EQ(user.getUserCoins(), 12);
}

TEST(UserModel, BestResultsOnlyImproveAndPerfectStays) {
    UserModel user;
    user.setStarCount(0, 2, 3);
    user.setStarCount(0, 2, 2);
    EXPECT_EQ(user.getStarCount(0, 2), 3);
    user.setHighScore(0, 2, 4000);
    user.setHighScore(0, 2, 4000);
    user.setHighScore(0, 2, 3999);
    EXPECT_EQ(user.getHighScore(0, 2), 4000);
    user.setLevelPerfect(0, 2, true);
    user.setLevelPerfect(0, 2, false);
    EXPECT_TRUE(user.isLevelPerfect(0, 2));
    // The finished flag is a plain overwrite.
    user.setLevelFinished(0, 2, true);
    user.setLevelFinished(0, 2, false);
    EXPECT_FALSE(user.isLevelFinished(0, 2));
    user.setRewardUsed(0, 2, true);
    EXPECT_TRUE(user.isRewardUsed(0, 2));
}

TEST(UserModel, ReadingCreatesARecordThatAddsNothingToTheTotals) {
    UserModel user;
    user.setStarCount(1, 0, 2);
    user.setHighScore(1, 0, 1500);
    user.setHighScore(0, 4, 2500);
    EXPECT_EQ(user.getStarCount(3, 7), 0);
    EXPECT_EQ(user.userModelData()->levelData.at(3).count(7), 1u);
    EXPECT_EQ(user.getTotalStarCount(), 2);
    EXPECT_EQ(user.getTotalScore(), 4000);
}

TEST(UserModel, PointersAreTakenAsGivenAndInitAdoptsTheRecordItself) {
    UserModel user;
    user.setLastUnlocked(2, 5);
    user.setLastUnlocked(0, 1);  // backwards: keeping it forward is the callers' business
    EXPECT_EQ(user.getLastUnlockedWorld(), 0);
    EXPECT_EQ(user.getLastUnlockedLevel(), 1);
    user.setLastFilled(1, 3);
    EXPECT_EQ(user.getLastFilledWorld(), 1);
    EXPECT_EQ(user.getLastFilledLevel(), 3);

    auto stored = std::make_shared<UserModelData>();
    stored->coins = 7;
    stored->sessionCounter = 4;
    user.init(stored);
    EXPECT_EQ(user.userModelData(), stored);
    user.setSessionCounter(user.sessionCounter() + 1);
    EXPECT_EQ(stored->sessionCounter, 5);
    user.setUserCancelSignIn(true);
    user.setCancelSignInSession(5);
    user.setDifficulty(false);
    user.setIntroWatched(true);
    user.setUserName("Ada");
    EXPECT_TRUE(stored->isUserCancelSignIn);
    EXPECT_EQ(user.cancelSignInSession(), 5);
    EXPECT_FALSE(user.isHard());
    EXPECT_TRUE(user.isIntroWatched());
    EXPECT_EQ(user.getUserName(), "Ada");
}

}  // namespace
}  // namespace qm
