#include "modules/level/model/WorldModel.h"

#include <gtest/gtest.h>

#include <cmath>

#include <limits>

#include "corvex/analytics/AnalyticsManager.h"
#include "corvex/core/APIManager.h"
#include "modules/level/controller/commands/ParseWorldDataCMD.h"
#include "modules/level/controller/events/DataEvent.h"
#include "modules/level/controller/events/UnlockWorldEvent.h"
#include "modules/level/controller/events/WorldEvent.h"
#include "modules/user/model/UserModel.h"
#include "support/EngineHarness.h"

namespace qm {
namespace {

using Strings = std::vector<std::string>;

// A level whose board and numbers tell it apart: its time is 10 x tag, its points 100 x tag.
std::shared_ptr<LevelDataVO> taggedLevel(unsigned tag, unsigned world = 0) {
    auto level = test::boardFromText({"S0 I1", "L2 F0"}, 10 * tag, 100 * tag);
    level->levelIndex = tag;
    level->worldId = world;
    level->tileDatas[0][1]->rotationMultiplier = tag % 4;
    level->tileDatas[1][0]->isLocked = tag % 2 == 1;
    return level;
}

struct WorldModelTest : ::testing::Test, test::EngineFixture {
    WorldModel& worlds() { return context.injector().get<WorldModel>(); }
    // World 0 with `levels` levels tagged 0.., and, when asked, world 1 with `next` levels.
    void makeWorlds(unsigned levels, int next = -1) {
        auto data = std::make_shared<WorldModelDataVO>();
        data->version = 1;
        auto w0 = std::make_shared<WorldDataVO>();
        for (unsigned i = 0; i < levels; ++i) w0->levels.push_back(taggedLevel(i));
        data->allWorlds.push_back(w0);
        if (next >= 0) {
            auto w1 = std::make_shared<WorldDataVO>();
            w1->id = 1;
            for (int i = 0; i < next; ++i)
                w1->levels.push_back(taggedLevel(static_cast<unsigned>(100 + i), 1));
            data->allWorlds.push_back(w1);
        }
        // Straight into the model, as the save store's load would, without reading the level file.
        context.commandMap().unmapEvent<ParseWorldDataCMD>(DataEvent::PARSE_WORLD_DATA);
        worlds().init(data);
        recorder->clear();
    }
    unsigned tagAt(long long world, long long level) {
        return worlds().getLevel(world, level)->totalTime / 10;
    }
    std::size_t saves() const { return recorder->count("DbEvent_SaveGame"); }
};

TEST_F(WorldModelTest, FirstRunTakesTheFileOverLaterRunsKeepTheSave) {
    auto fresh = std::make_shared<WorldModelDataVO>();
    recorder->clear();
    context.commandMap().unmapEvent<ParseWorldDataCMD>(DataEvent::PARSE_WORLD_DATA);
    worlds().init(fresh);
    auto file = std::make_shared<WorldModelDataVO>();
    file->version = 1;
    file->allWorlds.push_back(std::make_shared<WorldDataVO>());
    file->levelSelect = std::make_shared<LevelSelectDataVO>();
    worlds().dataLoadedFromJson(file);
    EXPECT_EQ(worlds().worldModelData(), file);
    EXPECT_EQ(worlds().worldModelData()->tileId, 0);
    EXPECT_EQ(saves(), 1u);

    auto changed = std::make_shared<WorldModelDataVO>();
    changed->version = 2;
    worlds().dataLoadedFromJson(changed);
    EXPECT_EQ(worlds().worldModelData(), file);
    EXPECT_EQ(saves(), 1u);
}

TEST_F(WorldModelTest, InitAsksForTheLevelFile) {
    std::vector<std::string> seen;
    context.eventDispatcher().addEventListener("DataEvent_ParseWorldData",
                                               plat::ListenerKey::named(this, "p"),
                                               [&](plat::Event& e) { seen.push_back(e.type()); });
    context.commandMap().unmapEvent<ParseWorldDataCMD>(DataEvent::PARSE_WORLD_DATA);
    worlds().init(std::make_shared<WorldModelDataVO>());
    EXPECT_EQ(seen, (Strings{"DataEvent_ParseWorldData"}));
}

TEST_F(WorldModelTest, UniqueTileIdsCountFromOne) {
    EXPECT_EQ(worlds().getUniqueTileId(), 1);
    EXPECT_EQ(worlds().getUniqueTileId(), 2);
    EXPECT_EQ(worlds().worldModelData()->tileId, 2);
    // A saved counter at the end of its 32-bit range goes round as the saved int does.
    worlds().worldModelData()->tileId = std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ(worlds().getUniqueTileId(), std::numeric_limits<std::int32_t>::min());
}

TEST_F(WorldModelTest, NextLevelQuestions) {
    makeWorlds(10, 3);
    EXPECT_TRUE(worlds().isThereNextLevel(0, 8));
    EXPECT_TRUE(worlds().isThereNextLevel(0, 9));
    EXPECT_FALSE(worlds().isThereNextLevelOnSameWorld(0, 9));
    EXPECT_TRUE(worlds().isThereNextLevelOnSameWorld(0, 8));
    makeWorlds(10, 0);
    EXPECT_FALSE(worlds().isThereNextLevel(0, 9));
    makeWorlds(10);
    EXPECT_FALSE(worlds().isThereNextLevel(0, 9));
    EXPECT_EQ(worlds().getNextLevel(0, 9), nullptr);
    EXPECT_EQ(worlds().getNextLevel(0, 3)->levelIndex, 4u);
}

TEST_F(WorldModelTest, InsertDeleteAndSave) {
    makeWorlds(5);
    worlds().insertLevel(0, 2);
    auto world = worlds().getWorldWithId(0);
    ASSERT_EQ(world->levels.size(), 6u);
    EXPECT_TRUE(world->levels[2]->tileDatas.empty());
    EXPECT_EQ(world->levels[2]->rowCount, 0u);
    EXPECT_EQ(tagAt(0, 3), 2u);
    worlds().insertLevel(0, 50);  // past the end: appended
    EXPECT_EQ(world->levels.size(), 7u);
    EXPECT_EQ(saves(), 2u);

    worlds().deleteLevel(0, 2);
    EXPECT_EQ(tagAt(0, 2), 2u);
    worlds().deleteLevel(0, 40);  // nothing to remove, still saved
    EXPECT_EQ(world->levels.size(), 6u);
    EXPECT_EQ(saves(), 4u);

    worlds().saveLevel(0, 9, taggedLevel(9));  // past the count: nothing
    EXPECT_EQ(saves(), 4u);
    worlds().saveLevel(0, 6, taggedLevel(6));  // at the count: appended
    EXPECT_EQ(tagAt(0, 6), 6u);
    worlds().saveLevel(0, 1, taggedLevel(8));
    EXPECT_EQ(tagAt(0, 1), 8u);
    EXPECT_EQ(saves(), 6u);
}

TEST_F(WorldModelTest, AWorldThatDoesNotExistChangesNothing) {
    makeWorlds(3);
    plat::Log::Capture log;
    worlds().saveLevel(4, 0, taggedLevel(1));
    worlds().deleteLevel(4, 0);
    worlds().insertLevel(4, 0);
    worlds().copyLevel(4, 0);
    EXPECT_EQ(saves(), 0u);
    EXPECT_FALSE(worlds().hasClipboard());
    EXPECT_TRUE(log.contains("there is no world 4"));
}

TEST_F(WorldModelTest, SwapMovesBoardsTimesPointsLocksAndLevelNumbers) {
    makeWorlds(5);
    worlds().swapLevels(0, 1, 3);
    auto one = worlds().getLevel(0, 1);
    auto three = worlds().getLevel(0, 3);
    EXPECT_EQ(one->totalTime, 30u);
    EXPECT_EQ(one->totalPoint, 300u);
    EXPECT_EQ(one->levelIndex, 3u);
    EXPECT_EQ(one->tileDatas[0][1]->rotationMultiplier, 3u);
    EXPECT_TRUE(one->tileDatas[1][0]->isLocked);
    EXPECT_EQ(three->levelIndex, 1u);
    EXPECT_EQ(three->totalTime, 10u);
    EXPECT_EQ(saves(), 1u);
    worlds().swapLevels(0, 1, 9);  // not a level: nothing
    EXPECT_EQ(saves(), 1u);
}

TEST_F(WorldModelTest, CopyIsADetachedCloneAndPasteUsesItOnce) {
    makeWorlds(4);
    auto source = worlds().getLevel(0, 2);
    source->tileDatas[0][0]->filledDirections.fill(true);
    worlds().copyLevel(0, 2);
    EXPECT_EQ(saves(), 0u);
    source->totalTime = 999;
    source->tileDatas[0][1]->rotationMultiplier = 0;
    worlds().pasteLevel(0, 0);
    auto pasted = worlds().getLevel(0, 0);
    EXPECT_EQ(pasted->totalTime, 20u);
    EXPECT_EQ(pasted->tileDatas[0][1]->rotationMultiplier, 2u);
    EXPECT_EQ(pasted->tileDatas[0][0]->type, TileTypes::PIPE_START);
    EXPECT_EQ(pasted->tileDatas[1][1]->id, 3u);
    EXPECT_FALSE(pasted->tileDatas[0][0]->isFilled);
    EXPECT_FALSE(pasted->tileDatas[0][0]->filledDirections[0]);  // fill state is not copied
    EXPECT_EQ(saves(), 1u);
    worlds().pasteLevel(0, 1);  // the clipboard is empty now
    EXPECT_EQ(tagAt(0, 1), 1u);
    EXPECT_EQ(saves(), 1u);
    // A paste past the end keeps the clipboard.
    worlds().copyLevel(0, 3);
    worlds().pasteLevel(0, 7);
    EXPECT_TRUE(worlds().hasClipboard());
}

TEST_F(WorldModelTest, APastedLevelKeepsEveryFieldAndPlaysLikeTheOriginal) {
    makeWorlds(4);
    WorldEvent copy(WorldEvent::COPY_LEVEL, 0, 3);  // tag 3: 30 s, 300 points, a locked bend
    context.dispatch(copy);
    WorldEvent paste(WorldEvent::PASTE_LEVEL, 0, 4);  // appended
    context.dispatch(paste);
    auto pasted = worlds().getLevel(0, 4);
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->totalTime, 30u);
    EXPECT_EQ(pasted->totalPoint, 300u);
    EXPECT_EQ(pasted->levelIndex, 3u);
    EXPECT_EQ(pasted->rowCount, 2u);
    EXPECT_EQ(pasted->columnCount, 2u);
    EXPECT_TRUE(pasted->tileDatas[1][0]->isLocked);
    EXPECT_EQ(pasted->tileDatas[0][1]->rotationMultiplier, 3u);

    // Played, it runs its own clock instead of failing at the first tick.
    startLevel(pasted);
    advance(1000);
    EXPECT_EQ(recorder->count("GameEvent_LevelComplete"), 0u);
    EXPECT_EQ(engine().currentLevelRemainingTime(), 29);
}

TEST_F(WorldModelTest, CopyOrSwapOfAMissingLevelChangesNothing) {
    makeWorlds(3);
    worlds().copyLevel(0, 1);
    worlds().copyLevel(0, 7);  // no level 7: the clipboard keeps level 1
    worlds().copyLevel(0, -1);
    worlds().pasteLevel(0, 0);
    EXPECT_EQ(tagAt(0, 0), 1u);
    worlds().swapLevels(0, 2, 3);
    worlds().swapLevels(0, -1, 2);
    EXPECT_EQ(tagAt(0, 2), 2u);
    EXPECT_EQ(worlds().getWorldWithId(0)->levels.size(), 3u);
    EXPECT_EQ(saves(), 1u);  // the paste only
}

// ---- editing commands on the bus

TEST_F(WorldModelTest, EditingCommands) {
    makeWorlds(5);
    WorldEvent swap(WorldEvent::SWAP_LEVELS, 0, 1, 4);
    context.dispatch(swap);
    EXPECT_EQ(tagAt(0, 1), 4u);
    EXPECT_EQ(tagAt(0, 4), 1u);
    WorldEvent swapText(WorldEvent::SWAP_LEVELS, 0, 1, std::string("4"));
    context.dispatch(swapText);
    EXPECT_EQ(tagAt(0, 1), 1u);
    // A second number that is no whole number in range swaps nothing.
    for (double bad : {std::nan(""), 1e300, -1e300, 2.5}) {
        WorldEvent swapBad(WorldEvent::SWAP_LEVELS, 0, 1, bad);
        context.dispatch(swapBad);
        EXPECT_EQ(tagAt(0, 1), 1u) << bad;
    }

    recorder->clear();
    WorldEvent paste(WorldEvent::PASTE_LEVEL, 0, 2);
    context.dispatch(paste);  // nothing copied yet
    EXPECT_EQ(saves(), 0u);
    WorldEvent copy(WorldEvent::COPY_LEVEL, 0, 3);
    context.dispatch(copy);
    context.dispatch(paste);
    EXPECT_EQ(tagAt(0, 2), 3u);
    WorldEvent insert(WorldEvent::INSERT_NEW_LEVEL, 0, 0);
    context.dispatch(insert);
    WorldEvent del(WorldEvent::DELETE_LEVEL, 0, 0);
    context.dispatch(del);
    EXPECT_EQ(tagAt(0, 0), 0u);
    EXPECT_EQ(saves(), 3u);

    plat::Log::Capture log;
    WorldEvent create(WorldEvent::CREATE_WORLD, 0, 7);
    context.dispatch(create);
    EXPECT_TRUE(log.contains("WORLD ID 7"));
}

TEST_F(WorldModelTest, ALevelSavedFromTheDesignScreenKeepsItsOwnWorldTimeAndPoints) {
    makeWorlds(3, 2);
    // A board snapshot: world 1, 90 s and 5000 points whatever level it shows, with water in it.
    auto snapshot = test::boardFromText({"S0 I0", "F1 I1"}, 90, 5000);
    snapshot->worldId = 1;
    snapshot->levelIndex = 2;
    snapshot->tileDatas[0][0]->filledDirections.fill(true);
    WorldEvent save(WorldEvent::SAVE_LEVEL, 0, 2, snapshot);
    context.dispatch(save);
    auto stored = worlds().getLevel(0, 2);
    EXPECT_EQ(stored->worldId, 0u);
    EXPECT_EQ(stored->totalTime, 20u);
    EXPECT_EQ(stored->totalPoint, 200u);
    EXPECT_EQ(stored->tileDatas[1][0]->rotationMultiplier, 1u);
    EXPECT_FALSE(stored->tileDatas[0][0]->filledDirections[0]);
    EXPECT_NE(stored, snapshot);  // the engine's snapshot is not the saved level
    EXPECT_EQ(saves(), 1u);

    // A new level appended to world 1 takes the world's number and the snapshot's time.
    WorldEvent append(WorldEvent::SAVE_LEVEL, 1, 2, snapshot);
    context.dispatch(append);
    EXPECT_EQ(worlds().getLevel(1, 2)->worldId, 1u);
    EXPECT_EQ(worlds().getLevel(1, 2)->totalTime, 90u);
    // An inserted empty level has no time of its own yet and takes the snapshot's.
    worlds().insertLevel(0, 1);
    WorldEvent fill(WorldEvent::SAVE_LEVEL, 0, 1, snapshot);
    context.dispatch(fill);
    EXPECT_EQ(worlds().getLevel(0, 1)->totalTime, 90u);
    EXPECT_EQ(worlds().getLevel(0, 1)->totalPoint, 5000u);
    // Nor a world number: one inserted into world 2 is saved as a level of world 2, not of
    // world 0 (the empty record's) nor of world 1 (the snapshot's).
    auto third = std::make_shared<WorldDataVO>();
    third->id = 2;
    worlds().worldModelData()->allWorlds.push_back(third);
    worlds().insertLevel(2, 0);
    WorldEvent fillThird(WorldEvent::SAVE_LEVEL, 2, 0, snapshot);
    context.dispatch(fillThird);
    EXPECT_EQ(worlds().getLevel(2, 0)->worldId, 2u);
}

TEST_F(WorldModelTest, SavingTheMapPathPlacesEachEntryAtItsPositions) {
    makeWorlds(1);
    auto path = std::make_shared<LevelSelectDataVO>();
    path->pipeCount = 4;
    auto start = std::make_shared<LevelSelectTileDataVO>();
    start->type = TileTypes::PIPE_START;
    start->index1 = 0;
    auto dbl = std::make_shared<LevelSelectTileDataVO>();
    dbl->type = TileTypes::PIPE_DOUBLE_L;
    dbl->index1 = 1;
    dbl->index2 = 3;
    dbl->id = 9;
    auto node = std::make_shared<LevelSelectTileDataVO>();
    node->type = TileTypes::PIPE_LEVEL;
    node->index1 = 2;
    node->levelId = 4;
    path->tempPipes = {{0, start}, {1, dbl}, {3, dbl}, {2, node}};
    plat::Log::Capture log;
    WorldEvent save(WorldEvent::SAVE_LEVEL_SELECT, -1, -1, path);
    context.dispatch(save);
    ASSERT_EQ(path->sortedPipes.size(), 4u);
    EXPECT_EQ(path->sortedPipes[0], start);
    EXPECT_EQ(path->sortedPipes[1], dbl);
    EXPECT_EQ(path->sortedPipes[2], node);
    EXPECT_EQ(path->sortedPipes[3], dbl);  // the same entry, twice
    EXPECT_EQ(worlds().getLevelSelect(), path);
    EXPECT_EQ(saves(), 1u);
    EXPECT_TRUE(log.contains(
        R"({"type":7,"rInd":0,"cInd":0,"rotM":0,"ind1":1,"ind2":3,"dInd1":0,"dInd2":0,"levelId":0,"worldId":0,"id":9,"totalStar":0})"));
}

// ---- unlocking

struct UnlockCase {
    int lastWorld, lastLevel, world, level, expectWorld, expectLevel;
};

TEST_F(WorldModelTest, NextLevelRule) {
    makeWorlds(10, 5);
    const UnlockCase cases[] = {
        {0, 3, 0, 3, 0, 4},  // the furthest level finished: the next opens
        {0, 5, 0, 3, 0, 5},  // an earlier level again: nothing
        {0, 9, 0, 9, 0, 9},  // the last level of the world: the gate opens the next world
        {0, 9, 1, 2, 1, 2},  // a later world: taken over
        {1, 0, 0, 9, 1, 0},  // an earlier world: nothing
    };
    UserModel& user = context.injector().get<UserModel>();
    for (const UnlockCase& c : cases) {
        user.setLastUnlocked(c.lastWorld, c.lastLevel);
        recorder->clear();
        WorldEvent e(WorldEvent::UNLOCK_NEXT_LEVEL, c.world, c.level);
        context.dispatch(e);
        EXPECT_EQ(user.getLastUnlockedWorld(), c.expectWorld) << c.world << "," << c.level;
        EXPECT_EQ(user.getLastUnlockedLevel(), c.expectLevel) << c.world << "," << c.level;
        EXPECT_EQ(saves(), 0u);
    }
}

struct AnalyticsRecorder : IAnalyticsModel {
    std::vector<std::string>* log = nullptr;
    std::vector<AnalyticLogDataVO> events;
    void logEvent(const AnalyticLogDataVO& data) override {
        events.push_back(data);
        log->push_back("analytics " + data.category);
    }
    void logScreen(const std::string&) override {}
    void logError(const std::string&) override {}
    void start() override {}
};

TEST_F(WorldModelTest, WorldRuleOpensLevelZeroAnnouncesLogsAndSavesInOrder) {
    makeWorlds(10, 5);
    UserModel& user = context.injector().get<UserModel>();
    user.setLastUnlocked(0, 9);
    std::vector<std::string> order;
    auto analytics = std::make_shared<AnalyticsRecorder>();
    analytics->log = &order;
    APIManager::isInitialized = true;
    AnalyticsManager::instance().registerModel("test", analytics);
    for (const std::string& type :
         {std::string("UnlockWorldEvent_Unlocked"), std::string("DbEvent_SaveGame")})
        context.eventDispatcher().on<plat::Event>(
            type, plat::ListenerKey::named(this, type), [&](plat::Event& e) {
                std::string line = e.type();
                if (auto* u = dynamic_cast<UnlockWorldEvent*>(&e))
                    line += " " + std::to_string(u->worldId()) + " " + std::to_string(u->starAmount()) + " " +
                            std::to_string(u->coinAmount()) + " at (" +
                            std::to_string(user.getLastUnlockedWorld()) + "," +
                            std::to_string(user.getLastUnlockedLevel()) + ")";
                order.push_back(line);
            });
    UnlockWorldEvent unlock(UnlockWorldEvent::UNLOCK, 1, 30, 80);
    context.dispatch(unlock);
    EXPECT_EQ(order, (Strings{"UnlockWorldEvent_Unlocked 1 30 80 at (1,0)", "analytics Unlock_World",
                              "DbEvent_SaveGame"}));
    ASSERT_EQ(analytics->events.size(), 1u);
    const AnalyticLogDataVO& log = analytics->events[0];
    EXPECT_EQ(log.action, "World_ID : 2");
    EXPECT_EQ(log.param.at("action"), "World_ID : 2");
    EXPECT_EQ(log.value, 1);
    EXPECT_FALSE(log.label.has_value());

    // Opening a world again, or an earlier one, never moves progress back.
    user.setLastUnlocked(1, 4);
    context.dispatch(unlock);
    EXPECT_EQ(user.getLastUnlockedLevel(), 4);
    UnlockWorldEvent earlier(UnlockWorldEvent::UNLOCK, 0, 0, 80);
    context.dispatch(earlier);
    EXPECT_EQ(user.getLastUnlockedWorld(), 1);
    EXPECT_EQ(user.getLastUnlockedLevel(), 4);

    AnalyticsManager::instance().unregisterAll();
    APIManager::isInitialized = false;
}

}  // namespace
}  // namespace qm
