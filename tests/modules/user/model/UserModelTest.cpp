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

// The keep-best rules and the coin floor: what a write leaves, given what was stored.
TEST(UserModel, KeepBestRulesAndTheCoinFloor) {
    enum Field { Coins, Stars, Score, Perfect, Finished };
    enum Op { Add, Remove, Set };
    const struct {
        const char* what;
        Field field;
        Op op;
        std::int64_t before, value, after;
        bool covered;  // removals only
    } rows[] = {
        {"remove within the balance", Coins, Remove, 100, 20, 80, true},
        {"remove the whole balance", Coins, Remove, 20, 20, 0, true},
        {"remove more than the balance", Coins, Remove, 12, 20, 0, false},
        {"remove from nothing", Coins, Remove, 0, 5, 0, false},
        {"remove the largest amount", Coins, Remove, 5, 4294967295LL, 0, false},
        {"add", Coins, Add, 100, 5, 105, true},
        {"add past the int limit stops there", Coins, Add, 2147483000, 4294967295LL, 2147483647, true},
        {"more stars", Stars, Set, 1, 3, 3, true},
        {"fewer stars", Stars, Set, 3, 2, 3, true},
        {"equal stars", Stars, Set, 2, 2, 2, true},
        {"higher score", Score, Set, 4000, 4001, 4001, true},
        {"equal score", Score, Set, 4000, 4000, 4000, true},
        {"lower score", Score, Set, 4000, 10, 4000, true},
        {"perfect once set stays", Perfect, Set, 1, 0, 1, true},
        {"perfect set", Perfect, Set, 0, 1, 1, true},
        {"perfect left unset", Perfect, Set, 0, 0, 0, true},
        {"finished is a plain overwrite", Finished, Set, 1, 0, 0, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        UserModel user;
        bool covered = true;
        auto b = static_cast<std::int32_t>(row.before);
        auto v = static_cast<std::int32_t>(row.value);
        switch (row.field) {
            case Coins:
                user.userModelData()->coins = b;
                if (row.op == Add) user.addCoins(row.value);
                if (row.op == Remove) covered = user.removeCoins(row.value);
                EXPECT_EQ(user.getUserCoins(), row.after);
                break;
            case Stars:
                user.setStarCount(2, 5, b);
                user.setStarCount(2, 5, v);
                EXPECT_EQ(user.getStarCount(2, 5), row.after);
                break;
            case Score:
                user.setHighScore(2, 5, b);
                user.setHighScore(2, 5, v);
                EXPECT_EQ(user.getHighScore(2, 5), row.after);
                break;
            case Perfect:
                user.setLevelPerfect(2, 5, b != 0);
                user.setLevelPerfect(2, 5, v != 0);
                EXPECT_EQ(user.isLevelPerfect(2, 5), row.after != 0);
                break;
            case Finished:
                user.setLevelFinished(2, 5, b != 0);
                user.setLevelFinished(2, 5, v != 0);
                EXPECT_EQ(user.isLevelFinished(2, 5), row.after != 0);
                break;
        }
        EXPECT_EQ(covered, row.covered);
    }
}

TEST(UserModel, TheStoredNameIsCutToItsLimitOnACharacterBoundary) {
    UserModel user;
    user.setUserName("Ada Lovelace");
    EXPECT_EQ(user.getUserName(), "Ada Lovelace");
    user.setUserName(std::string(200, 'x'));
    EXPECT_EQ(user.getUserName(), std::string(UserModel::kMaxUserNameLength, 'x'));
    // 63 ASCII letters and then two-byte characters: the 64th character is kept whole.
    std::string mixed = std::string(63, 'a');
    for (int i = 0; i < 10; ++i) mixed += "\xC3\xA9";
    user.setUserName(mixed);
    EXPECT_EQ(user.getUserName(), std::string(63, 'a') + "\xC3\xA9");
    user.setUserName("");
    EXPECT_EQ(user.getUserName(), "");
}

}  // namespace
}  // namespace qm
