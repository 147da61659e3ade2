// Whole structures through the encoder and back: content, sharing and stability.
#include <gtest/gtest.h>

#include "platform/serial/Amf3.h"
#include "platform/serial/AmfClassRegistry.h"

using namespace plat;

namespace {

// The saved records' shapes, as the save store registers them.
AmfClassRegistry makeRegistry() {
    AmfClassRegistry r;
    for (const char* runtime :
         {"Dictionary", "EventDispatcher", "Vector", "Point", "String", "Class", "Number", "Boolean"})
        r.add(runtime);
    const std::vector<std::string> level = {"levelIndex", "worldId",    "rowCount", "columnCount",
                                            "totalTime",  "totalPoint", "tileDatas"};
    const std::vector<std::string> tile = {"id",
                                           "type",
                                           "rowIndex",
                                           "columnIndex",
                                           "rotationMultiplier",
                                           "sideConnectionStatuses",
                                           "isFillingPeriodActive",
                                           "isFilled",
                                           "isLocked",
                                           "filledDirections"};
    r.add("LevelDataVO", level);
    r.add("TileDataVO", tile);
    r.add("WorldDataVO", {"id", "name", "levels"});
    r.add("WorldModelDataVO", {"version", "tileId", "levelSelect", "allWorlds"});
    r.add("GameStateDataVO", {"worldModelData", "powerUpModelData", "userModelData", "soundModelData"});
    r.add("PowerUpDataVO", {"type", "name", "count", "iconTextureName", "description"});
    r.add("PowerUpModelDataVO", {"powerUpVector"});
    auto select = level;
    select.insert(select.end(), {"sortedPipes", "pipeCount", "tempPipes"});
    r.add("LevelSelectDataVO", select);
    auto selectTile = tile;
    selectTile.insert(selectTile.end(), {"index1", "index2", "direction1", "direction2", "worldId", "levelId",
                                         "totalStarInput", "directionDic"});
    r.add("LevelSelectTileDataVO", selectTile);
    r.add("UserModelData", {"userName", "isUserCancelSignIn", "userSignInCancelSession", "sessionCounter",
                            "lastFilledLevel", "lastFilledWorld", "lastUnlockedLevel", "lastUnlockedWorld",
                            "isHard", "coins", "allowAds", "isIntroWatched", "levelData"});
    r.add("LevelStatDataVO", {"isFinished", "isRewardUsed", "isPerfect", "starCount", "highScore"});
    r.add("SoundModelDataVO", {"sfxVolume", "musicVolume"});
    return r;
}

std::shared_ptr<AmfObject> makeTile(const AmfClassRegistry& r, const char* alias, int id, int row, int col) {
    auto t = r.make(alias);
    auto filled = AmfObjectVector::make("Boolean", {false, id % 2 == 0, false, false});
    t->set("id", id)
        .set("type", id % 12)
        .set("rowIndex", row)
        .set("columnIndex", col)
        .set("rotationMultiplier", id % 4)
        .set("sideConnectionStatuses", nullptr)
        .set("isFillingPeriodActive", false)
        .set("isFilled", false)
        .set("isLocked", id % 5 == 0)
        .set("filledDirections", filled);
    return t;
}

std::shared_ptr<AmfObject> makeLevel(const AmfClassRegistry& r, int world, int index) {
    auto level = r.make("LevelDataVO");
    auto rows = AmfArray::make();
    for (int row = 0; row < 3; ++row) {
        auto cols = AmfArray::make();
        for (int col = 0; col < 2; ++col) cols->push(makeTile(r, "TileDataVO", row * 2 + col, row, col));
        rows->push(cols);
    }
    level->set("levelIndex", index)
        .set("worldId", world)
        .set("rowCount", 3)
        .set("columnCount", 2)
        .set("totalTime", 90)
        .set("totalPoint", 1000)
        .set("tileDatas", rows);
    return level;
}

AmfValue makeGameState(const AmfClassRegistry& r) {
    auto worlds = AmfObjectVector::make("WorldDataVO");
    for (int w = 0; w < 2; ++w) {
        auto world = r.make("WorldDataVO");
        auto levels = AmfObjectVector::make("LevelDataVO");
        for (int l = 0; l < 3; ++l) levels->push(makeLevel(r, w, l));
        world->set("id", w).set("name", w == 0 ? "Meadow" : "Caverns").set("levels", levels);
        worlds->push(world);
    }

    auto select = r.make("LevelSelectDataVO");
    auto sorted = AmfObjectVector::make("LevelSelectTileDataVO");
    auto temp = AmfDictionary::make();
    int position = 0;
    for (int i = 0; i < 6; ++i, ++position) {
        auto pipe = makeTile(r, "LevelSelectTileDataVO", 100 + i, i, 0);
        auto dirs = AmfDictionary::make();
        dirs->set(position, i % 4);
        pipe->set("index1", position)
            .set("direction1", i % 4)
            .set("worldId", 0)
            .set("levelId", i)
            .set("directionDic", dirs);
        sorted->push(pipe);
        temp->set(position, pipe);
        if (i == 3) {
            // A double pipe: one entry at two positions.
            ++position;
            pipe->set("type", 6).set("index2", position).set("direction2", 1);
            dirs->set(position, 1);
            sorted->push(pipe);
            temp->set(position, pipe);
        }
    }
    select->set("sortedPipes", sorted).set("pipeCount", 7).set("tempPipes", temp);

    auto worldModel = r.make("WorldModelDataVO");
    worldModel->set("version", 1.0)
        .set("tileId", 4000000000u)
        .set("levelSelect", select)
        .set("allWorlds", worlds);

    auto powerUps = AmfObjectVector::make("PowerUpDataVO");
    const char* names[] = {"Freeze", "Undo", "Cross", "Time"};
    for (int i = 0; i < 4; ++i) {
        auto p = r.make("PowerUpDataVO");
        p->set("type", i)
            .set("name", names[i])
            .set("count", 3)
            .set("iconTextureName", names[i])
            .set("description",
                 "This power up allows you to freeze the water flow and time whenever you want!");
        powerUps->push(p);
    }
    auto powerUpModel = r.make("PowerUpModelDataVO");
    powerUpModel->set("powerUpVector", powerUps);

    auto levelData = AmfDictionary::make();
    for (int w = 0; w < 2; ++w) {
        auto perLevel = AmfDictionary::make();
        for (int l = 0; l < 3; ++l) {
            auto stat = r.make("LevelStatDataVO");
            stat->set("isFinished", true)
                .set("isRewardUsed", l == 1)
                .set("isPerfect", false)
                .set("starCount", l)
                .set("highScore", 1234 * (l + 1));
            perLevel->set(l, stat);
        }
        levelData->set(w, perLevel);
    }
    auto user = r.make("UserModelData");
    user->set("userName", "Player")
        .set("isUserCancelSignIn", false)
        .set("userSignInCancelSession", 0)
        .set("sessionCounter", 2)
        .set("lastFilledLevel", -1)
        .set("lastFilledWorld", -1)
        .set("lastUnlockedLevel", 2)
        .set("lastUnlockedWorld", 1)
        .set("isHard", true)
        .set("coins", 100)
        .set("allowAds", false)
        .set("isIntroWatched", true)
        .set("levelData", levelData);

    auto sound = r.make("SoundModelDataVO");
    sound->set("sfxVolume", 1).set("musicVolume", 0);

    auto state = r.make("GameStateDataVO");
    state->set("worldModelData", worldModel)
        .set("powerUpModelData", powerUpModel)
        .set("userModelData", user)
        .set("soundModelData", sound);
    return state;
}

TEST(Amf3RoundTrip, GameStateComesBackFieldForField) {
    const auto registry = makeRegistry();
    const AmfValue original = makeGameState(registry);
    auto encoded = amf3Encode(original);
    ASSERT_TRUE(encoded.ok()) << encoded.error->describe();
    auto decoded = amf3Decode(encoded.bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.error->describe();
    EXPECT_EQ(decoded.consumed, encoded.bytes.size());
    EXPECT_TRUE(amfEquals(decoded.value, original));

    // Read back the way the records will be: members by name, with defaults.
    auto state = decoded.value.asObject();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->className(), "GameStateDataVO");
    auto user = state->get("userModelData").asObject();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->get("coins").asInt(-1), 100);
    EXPECT_EQ(user->get("lastFilledLevel").asInt(0), -1);
    EXPECT_EQ(user->get("noSuchField").asInt(42), 42);
    auto levelData = user->get("levelData").asDictionary();
    ASSERT_TRUE(levelData);
    auto world1 = levelData->get(1).asDictionary();
    ASSERT_TRUE(world1);
    auto stat = world1->get(2).asObject();
    ASSERT_TRUE(stat);
    EXPECT_EQ(stat->get("highScore").asInt(), 3702);
    EXPECT_TRUE(levelData->entries[0].first.isInt());  // integer keys stay integers

    auto worldModel = state->get("worldModelData").asObject();
    ASSERT_TRUE(worldModel);
    EXPECT_EQ(worldModel->get("version").asNumber(), 1.0);
    EXPECT_EQ(worldModel->get("tileId").asUint(), 4000000000u);
    auto worlds = worldModel->get("allWorlds").asObjectVector();
    ASSERT_TRUE(worlds);
    EXPECT_EQ(worlds->typeName, "WorldDataVO");
    auto levels = worlds->at(1).asObject()->get("levels").asObjectVector();
    ASSERT_TRUE(levels);
    auto board = levels->at(2).asObject()->get("tileDatas").asArray();
    ASSERT_TRUE(board);
    auto tile = board->at(2).asArray()->at(1).asObject();
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->className(), "TileDataVO");
    EXPECT_EQ(tile->get("columnIndex").asInt(), 1);
    EXPECT_EQ(tile->get("filledDirections").asObjectVector()->size(), 4u);

    // The double pipe is one object at both of its positions and in the editor's table.
    auto select = worldModel->get("levelSelect").asObject();
    ASSERT_TRUE(select);
    auto sorted = select->get("sortedPipes").asObjectVector();
    ASSERT_TRUE(sorted);
    ASSERT_EQ(sorted->size(), 7u);
    EXPECT_EQ(sorted->at(3).asObject(), sorted->at(4).asObject());
    EXPECT_NE(sorted->at(2).asObject(), sorted->at(3).asObject());
    auto temp = select->get("tempPipes").asDictionary();
    ASSERT_TRUE(temp);
    EXPECT_EQ(temp->get(4).asObject(), sorted->at(3).asObject());
    EXPECT_EQ(temp->get(3).asObject(), sorted->at(3).asObject());
    EXPECT_EQ(temp->get(6).asObject(), sorted->at(6).asObject());
    auto dirs = sorted->at(4).asObject()->get("directionDic").asDictionary();
    ASSERT_TRUE(dirs);
    EXPECT_EQ(dirs->get(4).asInt(-1), 1);
}

TEST(Amf3RoundTrip, ReencodingGivesTheSameBytes) {
    const auto registry = makeRegistry();
    auto first = amf3Encode(makeGameState(registry));
    ASSERT_TRUE(first.ok());
    auto decoded = amf3Decode(first.bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.error->describe();
    auto second = amf3Encode(decoded.value);
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(first.bytes, second.bytes);
}

TEST(Amf3RoundTrip, SharingIsWrittenOnce) {
    const auto registry = makeRegistry();
    auto stat = registry.make("LevelStatDataVO");
    stat->set("starCount", 3);
    auto once = amf3Encode(AmfArray::make({stat}));
    auto twice = amf3Encode(AmfArray::make({stat, stat}));
    ASSERT_TRUE(once.ok() && twice.ok());
    EXPECT_EQ(twice.bytes.size(), once.bytes.size() + 2);  // the second is a 2-byte reference

    // Two equal but separate objects stay two objects.
    auto copy = registry.make("LevelStatDataVO");
    copy->set("starCount", 3);
    auto back = amf3Decode(amf3Encode(AmfArray::make({stat, copy})).bytes);
    ASSERT_TRUE(back.ok());
    EXPECT_NE(back.value.asArray()->at(0).asObject(), back.value.asArray()->at(1).asObject());
}

TEST(Amf3RoundTrip, UnknownAliasesStayTypedObjects) {
    auto o = AmfObject::make("SomethingFromANewerVersion");
    o->set("a", 1);
    auto back = amf3Decode(amf3Encode(o).bytes);
    ASSERT_TRUE(back.ok());
    auto obj = back.value.asObject();
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->className(), "SomethingFromANewerVersion");
    EXPECT_EQ(obj->get("a").asInt(), 1);
}

TEST(Amf3RoundTrip, NestingUpToTheLimit) {
    auto build = [](int depth) {
        AmfValue v = 1;
        for (int i = 0; i < depth; ++i) v = AmfArray::make({v});
        return v;
    };
    auto ok = amf3Encode(build(64));
    ASSERT_TRUE(ok.ok());
    EXPECT_TRUE(amf3Decode(ok.bytes).ok());
    auto tooDeep = amf3Encode(build(65));
    ASSERT_FALSE(tooDeep.ok());
    EXPECT_NE(tooDeep.error->message.find("nesting"), std::string::npos);
}

TEST(Amf3RoundTrip, EncoderRefusesWhatCannotBeWritten) {
    auto self = AmfArray::make();
    self->push(self);
    auto cyclic = amf3Encode(self);
    self->dense.clear();  // break the cycle again
    ASSERT_FALSE(cyclic.ok());
    EXPECT_NE(cyclic.error->message.find("cyclic"), std::string::npos);

    auto o = AmfObject::make({}, true);
    o->setDynamic("", 1);
    auto emptyName = amf3Encode(o);
    ASSERT_FALSE(emptyName.ok());
    EXPECT_NE(emptyName.error->message.find("empty name"), std::string::npos);
}

TEST(Amf3RoundTrip, ScalarsOfEveryKind) {
    auto root =
        AmfArray::make({AmfValue(), nullptr, true, false, 0, -1, 268435455, -268435456, 0.25, -1e300, "text",
                        "", AmfDate{1.7e12}, AmfByteArray::make({1, 2, 3}), AmfIntVector::make({-5, 5}),
                        AmfUintVector::make({0, 4294967295u}), AmfDoubleVector::make({0.5, -0.0})});
    root->set("named", "value");
    auto back = amf3Decode(amf3Encode(root).bytes);
    ASSERT_TRUE(back.ok()) << back.error->describe();
    EXPECT_TRUE(amfEquals(back.value, root));
}

}  // namespace
