#include "modules/db/model/GameStateSerializer.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "modules/db/GameStateSamples.h"
#include "modules/db/model/CustomClassRegisterer.h"
#include "screens/levelselect/model/LevelSelectDataVO.h"
#include "screens/levelselect/model/LevelSelectTileDataVO.h"

namespace qm {
namespace {

using test::richState;

using plat::AmfObject;
using plat::AmfType;
using plat::AmfValue;

class Serializer : public ::testing::Test {
  protected:
    Serializer() { CustomClassRegisterer().registerAll(registry); }
    plat::AmfClassRegistry registry;
    GameStateSerializer serializer{registry};
};

TEST_F(Serializer, TwentyAliasesInTheirOrder) {
    const std::vector<std::string> expected = {"Dictionary",
                                               "EventDispatcher",
                                               "Vector",
                                               "Point",
                                               "String",
                                               "Class",
                                               "Number",
                                               "Boolean",
                                               "LevelDataVO",
                                               "TileDataVO",
                                               "WorldDataVO",
                                               "WorldModelDataVO",
                                               "GameStateDataVO",
                                               "PowerUpDataVO",
                                               "PowerUpModelDataVO",
                                               "LevelSelectDataVO",
                                               "LevelSelectTileDataVO",
                                               "UserModelData",
                                               "LevelStatDataVO",
                                               "SoundModelDataVO"};
    EXPECT_EQ(registry.aliases(), expected);
}

// The stored format: each class with its sealed members in this order. Saves of earlier builds
// hold exactly these; a change here is a change of the save file.
TEST_F(Serializer, EveryStoredClassKeepsItsMembersInOrder) {
    using Members = std::vector<std::string>;
    const std::map<std::string, Members> expected = {
        {"GameStateDataVO", {"worldModelData", "powerUpModelData", "userModelData", "soundModelData"}},
        {"WorldModelDataVO", {"version", "tileId", "levelSelect", "allWorlds"}},
        {"WorldDataVO", {"id", "name", "levels"}},
        {"LevelDataVO", {"levelIndex", "worldId", "rowCount", "columnCount", "totalTime", "totalPoint", "tileDatas"}},
        {"LevelSelectDataVO",
         {"levelIndex", "worldId", "rowCount", "columnCount", "totalTime", "totalPoint", "tileDatas", "sortedPipes",
          "pipeCount", "tempPipes"}},
        {"TileDataVO",
         {"id", "type", "rowIndex", "columnIndex", "rotationMultiplier", "sideConnectionStatuses",
          "isFillingPeriodActive", "isFilled", "isLocked", "filledDirections"}},
        {"LevelSelectTileDataVO",
         {"id", "type", "rowIndex", "columnIndex", "rotationMultiplier", "sideConnectionStatuses",
          "isFillingPeriodActive", "isFilled", "isLocked", "filledDirections", "index1", "index2", "direction1",
          "direction2", "worldId", "levelId", "totalStarInput", "directionDic"}},
        {"PowerUpModelDataVO", {"powerUpVector"}},
        {"PowerUpDataVO", {"type", "name", "count", "iconTextureName", "description"}},
        {"UserModelData",
         {"userName", "isUserCancelSignIn", "userSignInCancelSession", "sessionCounter", "lastFilledLevel",
          "lastFilledWorld", "lastUnlockedLevel", "lastUnlockedWorld", "isHard", "coins", "allowAds",
          "isIntroWatched", "levelData"}},
        {"LevelStatDataVO", {"isFinished", "isRewardUsed", "isPerfect", "starCount", "highScore"}},
        {"SoundModelDataVO", {"sfxVolume", "musicVolume"}},
    };
    // Every typed object of the stream, found by walking the decoded value.
    std::map<std::string, Members> found;
    std::vector<AmfValue> pending{plat::amf3Decode(serializer.encode(richState()).bytes).value};
    std::set<const void*> walked;
    while (!pending.empty()) {
        AmfValue v = pending.back();
        pending.pop_back();
        if (!v.identity() || !walked.insert(v.identity()).second) continue;
        if (auto o = v.asObject()) {
            EXPECT_FALSE(o->isDynamic()) << o->className();
            found[o->className()] = o->traits().members;
            for (std::size_t i = 0; i < o->memberCount(); ++i) pending.push_back(o->memberValue(i));
        } else if (auto a = v.asArray()) {
            pending.insert(pending.end(), a->dense.begin(), a->dense.end());
        } else if (auto ov = v.asObjectVector()) {
            pending.insert(pending.end(), ov->items.begin(), ov->items.end());
        } else if (auto d = v.asDictionary()) {
            for (const auto& [key, item] : d->entries) pending.push_back(item);
        }
    }
    EXPECT_EQ(found, expected);
    for (const auto& [alias, members] : expected) EXPECT_EQ(registry.traits(alias)->members, members) << alias;
}

TEST_F(Serializer, RecordsAreTypedObjectsVectorsAndIntegerKeyedDictionaries) {
    // As the stream holds it, decoded without any knowledge of the records.
    const auto wire = plat::amf3Decode(serializer.encode(richState()).bytes);
    ASSERT_TRUE(wire.ok());
    auto state = wire.value.asObject();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->className(), "GameStateDataVO");
    auto world = state->get("worldModelData").asObject();
    ASSERT_TRUE(world);
    EXPECT_EQ(world->className(), "WorldModelDataVO");
    EXPECT_TRUE(world->get("version").isDouble());  // a real field stays a double
    auto worlds = world->get("allWorlds").asObjectVector();
    ASSERT_TRUE(worlds);
    EXPECT_EQ(worlds->typeName, "WorldDataVO");
    auto levels = worlds->at(0).asObject()->get("levels").asObjectVector();
    ASSERT_TRUE(levels);
    EXPECT_EQ(levels->typeName, "LevelDataVO");
    EXPECT_TRUE(levels->at(2).asObject()->get("tileDatas").isNull());  // no board
    auto rows = levels->at(0).asObject()->get("tileDatas").asArray();
    ASSERT_TRUE(rows);
    auto cell = rows->at(0).asArray()->at(1).asObject();
    EXPECT_EQ(cell->className(), "TileDataVO");
    EXPECT_EQ(cell->get("filledDirections").asArray()->size(), 4u);
    EXPECT_TRUE(cell->get("sideConnectionStatuses").isNull());

    auto path = world->get("levelSelect").asObject();
    EXPECT_EQ(path->className(), "LevelSelectDataVO");
    auto pipes = path->get("sortedPipes").asArray();
    ASSERT_EQ(pipes->size(), 5u);
    EXPECT_EQ(pipes->at(1).identity(), pipes->at(2).identity());  // one object, placed twice
    EXPECT_EQ(path->get("tempPipes").asDictionary()->get(AmfValue(1)).identity(), pipes->at(1).identity());
    EXPECT_EQ(path->get("tileDatas").asArray()->at(0).asArray()->at(1).identity(), pipes->at(1).identity());
    EXPECT_EQ(path->get("tileDatas").asArray()->at(0).asArray()->at(0).asObject()->className(),
              "LevelSelectTileDataVO");
    EXPECT_TRUE(pipes->at(4).asObject()->get("id").isDouble());  // 0x30000000 does not fit 29 bits
    EXPECT_EQ(pipes->at(4).asObject()->get("id").asUint(), 0x30000000u);

    auto powerUps = state->get("powerUpModelData").asObject()->get("powerUpVector").asObjectVector();
    EXPECT_EQ(powerUps->typeName, "PowerUpDataVO");

    auto user = state->get("userModelData").asObject();
    EXPECT_EQ(user->className(), "UserModelData");
    auto levelData = user->get("levelData").asDictionary();
    ASSERT_TRUE(levelData);
    EXPECT_FALSE(levelData->weakKeys);
    for (const auto& [key, byLevel] : levelData->entries) {
        EXPECT_EQ(key.type(), AmfType::Int);
        for (const auto& [levelKey, stat] : byLevel.asDictionary()->entries) {
            EXPECT_EQ(levelKey.type(), AmfType::Int);
            EXPECT_EQ(stat.asObject()->className(), "LevelStatDataVO");
        }
    }
    auto sound = state->get("soundModelData").asObject();
    EXPECT_EQ(sound->className(), "SoundModelDataVO");
    EXPECT_EQ(sound->get("sfxVolume").asInt(), 0);
    EXPECT_EQ(sound->get("musicVolume").asInt(), 1);
}

TEST_F(Serializer, AFullStateReadsBackFieldForFieldWithItsSharing) {
    const GameStateDataVO original = richState();
    auto encoded = serializer.encode(original);
    ASSERT_TRUE(encoded.ok()) << encoded.error->describe();
    auto read = serializer.decode(encoded.bytes);
    ASSERT_TRUE(read.clean()) << read.summary();
    const GameStateDataVO& s = *read.state;

    // Written again, the record gives the same bytes: every member, every reference.
    EXPECT_EQ(serializer.encode(s).bytes, encoded.bytes);

    const auto& w = *s.worldModelData;
    EXPECT_EQ(w.version, 1);
    EXPECT_EQ(w.tileId, 4321);
    ASSERT_EQ(w.allWorlds.size(), 2u);
    EXPECT_EQ(w.allWorlds[1]->name, "Ice caves \xE2\x9D\x84");
    const auto& level = *w.allWorlds[1]->levels[1];
    EXPECT_EQ(level.worldId, 1u);
    EXPECT_EQ(level.levelIndex, 1u);
    EXPECT_EQ(level.totalTime, 91u);
    EXPECT_EQ(level.totalPoint, 5001u);
    ASSERT_EQ(level.tileDatas.size(), 2u);
    EXPECT_EQ(level.tileDatas[0][1]->filledDirections, (FilledFlags{true, false, true, false}));
    EXPECT_EQ(level.tileDatas[1][2]->sideConnectionStatuses, (std::vector<bool>{true, false, false, true}));
    EXPECT_FALSE(level.tileDatas[0][0]->sideConnectionStatuses.has_value());
    EXPECT_TRUE(level.tileDatas[1][0]->isFillingPeriodActive);
    EXPECT_EQ(level.tileDatas[1][2]->id, 115u);
    EXPECT_EQ(level.tileDatas[1][2]->rotationMultiplier, 3u);
    EXPECT_TRUE(w.allWorlds[0]->levels[2]->tileDatas.empty());

    const auto& path = *w.levelSelect;
    ASSERT_EQ(path.sortedPipes.size(), 5u);
    EXPECT_EQ(path.sortedPipes[1], path.sortedPipes[2]);
    EXPECT_EQ(path.tempPipes.at(2), path.sortedPipes[1]);
    EXPECT_EQ(path.tileDatas[0][0], path.sortedPipes[0]);
    EXPECT_TRUE(std::dynamic_pointer_cast<LevelSelectTileDataVO>(path.tileDatas[0][1]));
    EXPECT_FALSE(std::dynamic_pointer_cast<LevelSelectTileDataVO>(path.tileDatas[0][2]));
    EXPECT_EQ(path.sortedPipes[1]->directionDic, (std::map<std::int32_t, std::int32_t>{{1, 2}, {2, 1}}));
    EXPECT_EQ(path.sortedPipes[3]->totalStarInput, 12);
    EXPECT_EQ(path.sortedPipes[4]->id, 0x30000000u);
    EXPECT_EQ(path.pipeCount, 5);

    ASSERT_EQ(s.powerUpModelData->powerUpVector.size(), 4u);
    EXPECT_EQ(s.powerUpModelData->powerUpVector[1]->type, 2);
    EXPECT_EQ(s.powerUpModelData->powerUpVector[1]->count, 4);
    EXPECT_EQ(s.powerUpModelData->powerUpVector[1]->iconTextureName, "icon2");

    const auto& u = *s.userModelData;
    EXPECT_EQ(u.userName, "Zo\xC3\xAB");
    EXPECT_EQ(u.coins, 2147483000);
    EXPECT_TRUE(u.allowAds);
    EXPECT_FALSE(u.isHard);
    EXPECT_EQ(u.userSignInCancelSession, 4);
    EXPECT_EQ(u.lastFilledWorld, 1);
    ASSERT_EQ(u.levelData.size(), 2u);
    EXPECT_EQ(u.levelData.at(2).at(11)->highScore, 2011);
    EXPECT_TRUE(u.levelData.at(2).at(0)->isPerfect);
    EXPECT_FALSE(u.levelData.at(0).at(11)->isFinished);
    EXPECT_TRUE(u.levelData.at(0).at(1)->isRewardUsed);

    EXPECT_EQ(s.soundModelData->sfxVolume, 0u);
    EXPECT_EQ(s.soundModelData->musicVolume, 1u);
}

TEST_F(Serializer, ADefaultStateReadsBackAsTheDefaults) {
    auto read = serializer.decode(serializer.encode(GameStateDataVO()).bytes);
    ASSERT_TRUE(read.clean()) << read.summary();
    EXPECT_EQ(read.state->worldModelData->version, 0);
    EXPECT_FALSE(read.state->worldModelData->levelSelect);
    EXPECT_TRUE(read.state->powerUpModelData->powerUpVector.empty());
    EXPECT_EQ(read.state->userModelData->coins, 100);
    EXPECT_EQ(read.state->userModelData->lastFilledLevel, -1);
    EXPECT_EQ(read.state->userModelData->userName, "Player");
    EXPECT_EQ(read.state->soundModelData->musicVolume, 1u);
    EXPECT_EQ(read.state->soundModelData->sfxVolume, 1u);
}

// Stored values that are not what the record holds: the member takes its default, the rest
// of the record is kept, and the problem is reported so the bytes can be kept.
TEST_F(Serializer, WrongMembersTakeTheirDefaultAndAreReported) {
    struct Case {
        const char* what;
        std::function<void(AmfObject& state)> damage;
        std::function<void(const GameStateDataVO&)> check;
    };
    auto user = [](AmfObject& s) { return s.get("userModelData").asObject(); };
    const Case cases[] = {
        {"coins as a text", [&](AmfObject& s) { user(s)->set("coins", "lots"); },
         [](const GameStateDataVO& g) {
             EXPECT_EQ(g.userModelData->coins, 100);
             EXPECT_EQ(g.userModelData->sessionCounter, 6);
         }},
        {"a fractional high score",
         [&](AmfObject& s) {
             auto stats = user(s)->get("levelData").asDictionary()->get(AmfValue(0)).asDictionary();
             stats->get(AmfValue(1)).asObject()->set("highScore", 2.5);
         },
         [](const GameStateDataVO& g) {
             EXPECT_EQ(g.userModelData->levelData.at(0).at(1)->highScore, 0);
             EXPECT_EQ(g.userModelData->levelData.at(0).at(11)->highScore, 11);
         }},
        {"a string world key",
         [&](AmfObject& s) { user(s)->get("levelData").asDictionary()->entries[0].first = "zero"; },
         [](const GameStateDataVO& g) {
             EXPECT_EQ(g.userModelData->levelData.count(0), 0u);
             EXPECT_EQ(g.userModelData->levelData.count(2), 1u);
         }},
        {"the user record is null", [](AmfObject& s) { s.set("userModelData", nullptr); },
         [](const GameStateDataVO& g) {
             ASSERT_TRUE(g.userModelData);
             EXPECT_EQ(g.userModelData->coins, 100);
             EXPECT_EQ(g.worldModelData->tileId, 4321);
         }},
        {"the power-ups are a number", [](AmfObject& s) { s.set("powerUpModelData", 7); },
         [](const GameStateDataVO& g) { EXPECT_TRUE(g.powerUpModelData->powerUpVector.empty()); }},
        {"a negative uint",
         [](AmfObject& s) {
             s.get("worldModelData")
                 .asObject()
                 ->get("allWorlds")
                 .asObjectVector()
                 ->at(0)
                 .asObject()
                 ->set("id", -3);
         },
         [](const GameStateDataVO& g) { EXPECT_EQ(g.worldModelData->allWorlds[0]->id, 0u); }},
        {"a level of another class",
         [](AmfObject& s) {
             auto levels = s.get("worldModelData")
                               .asObject()
                               ->get("allWorlds")
                               .asObjectVector()
                               ->at(0)
                               .asObject()
                               ->get("levels")
                               .asObjectVector();
             levels->items[0] = AmfObject::make("PowerUpDataVO");
         },
         [](const GameStateDataVO& g) { EXPECT_EQ(g.worldModelData->allWorlds[0]->levels.size(), 3u); }},
        {"a board that is a text",
         [](AmfObject& s) {
             s.get("worldModelData")
                 .asObject()
                 ->get("allWorlds")
                 .asObjectVector()
                 ->at(0)
                 .asObject()
                 ->get("levels")
                 .asObjectVector()
                 ->at(0)
                 .asObject()
                 ->set("tileDatas", "no");
         },
         [](const GameStateDataVO& g) {
             EXPECT_TRUE(g.worldModelData->allWorlds[0]->levels[0]->tileDatas.empty());
             EXPECT_EQ(g.worldModelData->allWorlds[0]->levels[1]->tileDatas.size(), 2u);
         }},
        {"one object as a tile and as a level",
         [](AmfObject& s) {
             auto world = s.get("worldModelData").asObject();
             auto levels =
                 world->get("allWorlds").asObjectVector()->at(0).asObject()->get("levels").asObjectVector();
             auto board = levels->at(0).asObject()->get("tileDatas").asArray();
             board->at(0).asArray()->dense[0] = levels->at(1);
         },
         [](const GameStateDataVO& g) { EXPECT_TRUE(g.worldModelData->allWorlds[0]->levels[1]); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AmfValue value = serializer.toAmf(richState());
        c.damage(*value.asObject());
        auto encoded = plat::amf3Encode(value);
        ASSERT_TRUE(encoded.ok());
        auto read = serializer.decode(encoded.bytes);
        EXPECT_TRUE(read.isGameState);
        EXPECT_FALSE(read.clean());
        EXPECT_FALSE(read.summary().empty());
        c.check(*read.state);
    }
}

TEST_F(Serializer, MissingMembersAreDefaultsWithoutComplaint) {
    // An older or smaller record: only some members stored.
    auto user = AmfObject::make("UserModelData");
    user->set("coins", 42);
    auto state = AmfObject::make("GameStateDataVO");
    state->set("userModelData", user);
    auto read = serializer.fromAmf(state);
    EXPECT_TRUE(read.clean()) << read.summary();
    EXPECT_EQ(read.state->userModelData->coins, 42);
    EXPECT_EQ(read.state->userModelData->userName, "Player");
    EXPECT_TRUE(read.state->userModelData->isHard);
    EXPECT_EQ(read.state->worldModelData->version, 0);
}

TEST_F(Serializer, WhatIsNoGameStateGivesTheDefaults) {
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> inputs = {
        {"nothing", {}},
        {"an integer", {0x04, 0x05}},
        {"truncated", {0x0A, 0x13}},
        {"another class", plat::amf3Encode(AmfObject::make("UserModelData")).bytes},
        {"not AMF at all", {'S', 'Q', 'L', 'i', 't', 'e'}},
    };
    for (const auto& [what, bytes] : inputs) {
        SCOPED_TRACE(what);
        auto read = serializer.decode(bytes);
        EXPECT_FALSE(read.isGameState);
        EXPECT_FALSE(read.clean());
        ASSERT_TRUE(read.state);
        EXPECT_EQ(read.state->userModelData->coins, 100);
    }
}

// A short record can name one list from many places; reading must not multiply it out (a few
// kilobytes would otherwise make millions of board cells or level results).
TEST_F(Serializer, ListsSharedOverAndOverAreNotMultipliedOut) {
    GameStateDataVO small;
    auto world = std::make_shared<WorldDataVO>();
    world->levels.push_back(std::make_shared<LevelDataVO>());
    small.worldModelData->allWorlds.push_back(world);
    auto levelOf = [](const AmfValue& state) {
        auto worlds = state.asObject()->get("worldModelData").asObject()->get("allWorlds").asObjectVector();
        return worlds->items[0].asObject()->get("levels").asObjectVector()->items[0].asObject();
    };

    // Rows that are all one row of cells that are all one tile.
    AmfValue boards = serializer.toAmf(small);
    constexpr std::size_t kRows = 2000;
    auto row = plat::AmfArray::make(std::vector<AmfValue>(kRows, AmfObject::make("TileDataVO")));
    levelOf(boards)->set("tileDatas", plat::AmfArray::make(std::vector<AmfValue>(kRows, row)));

    // Worlds that all hold one dictionary of levels.
    AmfValue results = serializer.toAmf(small);
    constexpr int kKeys = 1000;
    auto levels = plat::AmfDictionary::make();
    auto worlds = plat::AmfDictionary::make();
    for (int k = 0; k < kKeys; ++k) {
        levels->entries.emplace_back(k, AmfObject::make("LevelStatDataVO"));
        worlds->entries.emplace_back(k, levels);
    }
    results.asObject()->get("userModelData").asObject()->set("levelData", worlds);

    for (const AmfValue* crafted : {&boards, &results}) {
        auto encoded = plat::amf3Encode(*crafted);
        ASSERT_TRUE(encoded.ok());
        ASSERT_LT(encoded.bytes.size(), 32u * 1024);
        auto read = serializer.decode(encoded.bytes);
        EXPECT_FALSE(read.clean());
        std::size_t cells = 0;
        for (const auto& w : read.state->worldModelData->allWorlds)
            for (const auto& l : w->levels)
                if (l)
                    for (const auto& r : l->tileDatas) cells += r.size();
        std::size_t stats = 0;
        for (const auto& [w, byLevel] : read.state->userModelData->levelData) stats += byLevel.size();
        EXPECT_LT(cells + stats, 16 * encoded.bytes.size());
    }
}

// One stored object put where two kinds of record go is read again as the other kind, but not
// at every one of thousands of places: an object with thousands of members, named thousands of
// times, would make a few kilobytes cost millions of look-ups.
TEST_F(Serializer, AnObjectUsedAsTwoKindsOfRecordIsNotReadOverAndOver) {
    constexpr int kPlaces = 1500;
    auto crowded = [](const char* alias) {
        auto o = AmfObject::make(alias, true);
        for (int m = 0; m < kPlaces; ++m) o->addDynamic("m" + std::to_string(m), nullptr);
        return o;
    };
    GameStateDataVO small;
    small.worldModelData->levelSelect = std::make_shared<LevelSelectDataVO>();

    // A board tile of the map's grid that the path then names as its entries.
    AmfValue path = serializer.toAmf(small);
    auto tile = crowded("TileDataVO");
    auto pathObject = path.asObject()->get("worldModelData").asObject()->get("levelSelect").asObject();
    pathObject->set("tileDatas", plat::AmfArray::make({plat::AmfArray::make({tile})}));
    pathObject->set("sortedPipes", plat::AmfArray::make(std::vector<AmfValue>(kPlaces, tile)));

    // A power-up that the results then name as every level's record.
    AmfValue results = serializer.toAmf(small);
    auto stat = crowded("LevelStatDataVO");
    results.asObject()
        ->get("powerUpModelData")
        .asObject()
        ->set("powerUpVector", plat::AmfArray::make({stat}));
    auto levels = plat::AmfDictionary::make();
    for (int l = 0; l < kPlaces; ++l) levels->entries.emplace_back(l, stat);
    auto worlds = plat::AmfDictionary::make();
    worlds->entries.emplace_back(0, levels);
    results.asObject()->get("userModelData").asObject()->set("levelData", worlds);

    for (const AmfValue* crafted : {&path, &results}) {
        auto encoded = plat::amf3Encode(*crafted);
        ASSERT_TRUE(encoded.ok());
        auto read = serializer.decode(encoded.bytes);
        EXPECT_FALSE(read.clean());
        std::size_t records = 0;
        if (const auto& p = read.state->worldModelData->levelSelect)
            for (const auto& entry : p->sortedPipes) records += entry != nullptr;
        for (const auto& [w, byLevel] : read.state->userModelData->levelData) records += byLevel.size();
        EXPECT_LT(records, kPlaces / 10u);
    }
}

}  // namespace
}  // namespace qm
