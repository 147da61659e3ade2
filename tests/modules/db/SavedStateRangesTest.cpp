#include "modules/db/model/SavedStateRanges.h"

#include <gtest/gtest.h>

#include "modules/user/model/UserModel.h"
#include "platform/core/Log.h"

namespace qm {
namespace {

// Two worlds of three and two levels, as the save holds them after the level file's take-over.
std::shared_ptr<GameStateDataVO> stateWithWorlds() {
    auto state = std::make_shared<GameStateDataVO>();
    for (unsigned id : {0u, 1u}) {
        auto world = std::make_shared<WorldDataVO>();
        world->id = id;
        for (unsigned l = 0; l < (id == 0 ? 3u : 2u); ++l) world->levels.push_back(std::make_shared<LevelDataVO>());
        state->worldModelData->allWorlds.push_back(world);
    }
    state->worldModelData->version = 1;
    return state;
}

std::shared_ptr<LevelStatDataVO> stat(int stars, int score) {
    auto s = std::make_shared<LevelStatDataVO>();
    s->starCount = stars;
    s->highScore = score;
    s->isFinished = true;
    return s;
}

TEST(SavedStateRanges, ARecordInRangeIsLeftAlone) {
    plat::Log::Capture log;
    auto state = stateWithWorlds();
    state->userModelData->lastUnlockedWorld = 1;
    state->userModelData->lastUnlockedLevel = 1;
    state->userModelData->levelData[0][2] = stat(3, 900);
    auto p = std::make_shared<PowerUpDataVO>();
    p->count = 0;
    state->powerUpModelData->powerUpVector.push_back(p);
    state->soundModelData->musicVolume = 0;
    EXPECT_EQ(SavedStateRanges::bringIntoRange(*state), 0);
    EXPECT_TRUE(log.lines().empty());
    // A fresh record (default -1 pointers of the map, no worlds yet) is in range too.
    GameStateDataVO fresh;
    EXPECT_EQ(SavedStateRanges::bringIntoRange(fresh), 0);
}

TEST(SavedStateRanges, ValuesOutOfRangeComeToTheNearestInRangeOneLineEach) {
    plat::Log::Capture log;
    auto state = stateWithWorlds();
    UserModelData& user = *state->userModelData;
    user.userName = "Ada";
    user.coins = -40;
    user.sessionCounter = -3;
    user.userSignInCancelSession = -1;
    user.lastUnlockedWorld = 7;    // past the two worlds
    user.lastUnlockedLevel = 12;   // past world 1's two levels
    user.lastFilledWorld = -5;
    user.lastFilledLevel = -9;
    user.levelData[0][1] = stat(7, -100);
    user.levelData[1][0] = stat(2, 400);
    auto freeze = std::make_shared<PowerUpDataVO>();
    freeze->type = 0;
    freeze->count = -2;
    auto cross = std::make_shared<PowerUpDataVO>();
    cross->type = 3;
    cross->count = 5;
    state->powerUpModelData->powerUpVector = {freeze, cross};
    state->soundModelData->musicVolume = 268435455;
    state->soundModelData->sfxVolume = 0;

    EXPECT_EQ(SavedStateRanges::bringIntoRange(*state), 11);
    EXPECT_EQ(user.coins, 0);
    EXPECT_EQ(user.sessionCounter, 0);
    EXPECT_EQ(user.userSignInCancelSession, 0);
    EXPECT_EQ(user.lastUnlockedWorld, 1);
    EXPECT_EQ(user.lastUnlockedLevel, 1);
    EXPECT_EQ(user.lastFilledWorld, -1);
    EXPECT_EQ(user.lastFilledLevel, -1);
    EXPECT_EQ(user.levelData[0][1]->starCount, 3);
    EXPECT_EQ(user.levelData[0][1]->highScore, 0);
    EXPECT_EQ(freeze->count, 0);
    EXPECT_EQ(state->soundModelData->musicVolume, 1u);
    // The rest of the record is kept.
    EXPECT_EQ(user.userName, "Ada");
    EXPECT_TRUE(user.levelData[0][1]->isFinished);
    EXPECT_EQ(user.levelData[1][0]->starCount, 2);
    EXPECT_EQ(user.levelData[1][0]->highScore, 400);
    EXPECT_EQ(cross->count, 5);
    EXPECT_EQ(state->soundModelData->sfxVolume, 0u);
    EXPECT_EQ(state->worldModelData->allWorlds.size(), 2u);

    EXPECT_EQ(log.lines().size(), 11u);
    EXPECT_TRUE(log.contains("Save: coins -40 is outside 0 to 2147483647; 0 is used"));
    EXPECT_TRUE(log.contains("Save: lastUnlockedWorld 7 is outside 0 to 1; 1 is used"));
    EXPECT_TRUE(log.contains("Save: lastUnlockedLevel 12 is outside 0 to 1; 1 is used"));
    EXPECT_TRUE(log.contains("Save: levelData[0][1].starCount 7 is outside 0 to 3; 3 is used"));
    EXPECT_TRUE(log.contains("Save: power-up 0 count -2 is outside 0 to 2147483647; 0 is used"));
    EXPECT_TRUE(log.contains("Save: musicVolume 268435455 is outside 0 to 1; 1 is used"));
}

TEST(SavedStateRanges, BeforeTheLevelFileIsTakenOverOnlyTheSignsOfTheProgressAreChecked) {
    GameStateDataVO state;  // no worlds held yet
    state.userModelData->lastUnlockedWorld = 4;
    state.userModelData->lastUnlockedLevel = -2;
    state.userModelData->lastFilledLevel = 30;
    EXPECT_EQ(SavedStateRanges::bringIntoRange(state), 1);
    EXPECT_EQ(state.userModelData->lastUnlockedWorld, 4);
    EXPECT_EQ(state.userModelData->lastUnlockedLevel, 0);
    EXPECT_EQ(state.userModelData->lastFilledLevel, 30);
}

// A stored name of any length is cut as a rename cuts it, never inside a character.
TEST(SavedStateRanges, ALongStoredNameIsCutAsARenameCutsIt) {
    plat::Log::Capture log;
    GameStateDataVO state;
    std::string name;
    for (int i = 0; i < 100000; ++i) name += "\xc3\xa9";  // "é", two bytes
    state.userModelData->userName = name;
    EXPECT_EQ(SavedStateRanges::bringIntoRange(state), 1);
    EXPECT_EQ(state.userModelData->userName, name.substr(0, 2 * UserModel::kMaxUserNameLength));
    EXPECT_TRUE(log.contains("userName"));

    // At the limit it stays.
    state.userModelData->userName = std::string(UserModel::kMaxUserNameLength, 'a');
    EXPECT_EQ(SavedStateRanges::bringIntoRange(state), 0);
    EXPECT_EQ(state.userModelData->userName.size(), UserModel::kMaxUserNameLength);
}

}  // namespace
}  // namespace qm
