#include "modules/level/controller/commands/ParseWorldDataCMD.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "modules/level/controller/events/DataEvent.h"
#include "modules/level/loader/AppFileReader.h"
#include "modules/level/loader/ConfigDataLoader.h"
#include "modules/level/loader/LevelFileCheck.h"
#include "modules/level/model/WorldModel.h"
#include "support/EngineHarness.h"

namespace qm {
namespace {

using json = nlohmann::json;

json tileJson(int k) {
    // rInd and cInd deliberately disagree with the tile's place in the list.
    return {{"type", k == 0 ? 4 : (k == 47 ? 5 : 8)},
            {"rInd", 7},
            {"cInd", 5},
            {"isLocked", k % 2 == 1},
            {"rotM", k % 4}};
}

json levelJson(int id, int worldId = 0) {
    json pipes = json::array();
    for (int k = 0; k < 48; ++k) pipes.push_back(tileJson(k));
    return {{"id", id},           {"worldId", worldId}, {"rowCount", 8}, {"columnCount", 6},
            {"totalPoint", 5000}, {"totalTime", 90},    {"pipes", pipes}};
}

json pathEntry(int type, int ind1, int ind2, int d1, int d2, int id) {
    return {{"type", type}, {"rInd", 3},   {"cInd", 2},    {"rotM", 1},    {"ind1", ind1}, {"ind2", ind2},
            {"dInd1", d1},  {"dInd2", d2}, {"levelId", 0}, {"worldId", 0}, {"id", id},     {"totalStar", 0}};
}

json validFile() {
    json path = json::array({pathEntry(4, 0, 0, 3, 0, 1)});
    for (int i = 1; i < 20; ++i)
        path.push_back(i == 3 || i == 19 ? pathEntry(7, 3, 19, 2, 0, 50) : pathEntry(2, i, 0, 2, 0, 100 + i));
    return {
        {"version", 1},
        {"levelSelectPipes", path},
        {"worlds",
         json::array({{{"id", 0}, {"name", "Meadow"}, {"levels", json::array({levelJson(0), levelJson(1)})}},
                      {{"id", 1}, {"name", "Cave"}, {"levels", json::array({levelJson(0, 1)})}}})}};
}

std::shared_ptr<WorldModelDataVO> parse(const json& j, std::string* errorOut = nullptr) {
    std::string error;
    auto data = ParseWorldDataCMD::parse(j.dump(), error);
    if (errorOut) *errorOut = error;
    return data;
}

TEST(LevelFileReader, ReadsWorldsLevelsAndPlacesTilesByOrder) {
    auto data = parse(validFile());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->version, 1);
    EXPECT_EQ(data->tileId, 0);
    ASSERT_EQ(data->allWorlds.size(), 2u);
    EXPECT_EQ(data->allWorlds[0]->name, "Meadow");
    EXPECT_EQ(data->allWorlds[1]->id, 1u);
    const LevelDataVO& level = *data->allWorlds[0]->levels[1];
    EXPECT_EQ(level.levelIndex, 1u);
    EXPECT_EQ(level.totalTime, 90u);
    EXPECT_EQ(level.totalPoint, 5000u);
    ASSERT_EQ(level.tileDatas.size(), 8u);
    ASSERT_EQ(level.tileDatas[2].size(), 6u);
    // The 14th object (k = 13) sits at row 2, column 1, whatever its rInd and cInd say.
    const TileDataVO& t = *level.tileDatas[2][1];
    EXPECT_EQ(t.id, 13u);
    EXPECT_EQ(t.rowIndex, 7);
    EXPECT_EQ(t.columnIndex, 5);
    EXPECT_EQ(t.rotationMultiplier, 1u);
    EXPECT_TRUE(t.isLocked);
    EXPECT_EQ(level.tileDatas[0][0]->type, TileTypes::PIPE_START);
    EXPECT_EQ(level.tileDatas[7][5]->type, TileTypes::PIPE_FINISH);
}

TEST(LevelFileReader, IsLockedZeroMeansUnlocked) {
    json file = validFile();
    file["worlds"][0]["levels"][0]["pipes"][3]["isLocked"] = 0;
    file["worlds"][0]["levels"][0]["pipes"][4]["isLocked"] = true;
    auto data = parse(file);
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->allWorlds[0]->levels[0]->tileDatas[0][3]->isLocked);
    EXPECT_TRUE(data->allWorlds[0]->levels[0]->tileDatas[0][4]->isLocked);
}

TEST(LevelFileReader, MapPathWithADoublePipeAtTwoPositions) {
    auto data = parse(validFile());
    ASSERT_NE(data, nullptr);
    const auto& pipes = data->levelSelect->sortedPipes;
    ASSERT_EQ(pipes.size(), 20u);
    for (int pos : {3, 19}) {
        const LevelSelectTileDataVO& e = *pipes[static_cast<std::size_t>(pos)];
        EXPECT_EQ(e.id, 50u);
        EXPECT_EQ(e.index1, 3);
        EXPECT_EQ(e.index2, 19);
        EXPECT_EQ(e.directionDic, (std::map<std::int32_t, std::int32_t>{{3, 2}, {19, 0}}));
        EXPECT_EQ(e.rotationMultiplier, 1u);
    }
    EXPECT_NE(pipes[3], pipes[19]);  // two equal entries, as the file lists them
    // A single pipe at position 0: ind2 is 0 too, so dInd2 stands.
    EXPECT_EQ(pipes[0]->direction1, 3);
    EXPECT_EQ(pipes[0]->directionDic, (std::map<std::int32_t, std::int32_t>{{0, 0}}));
    // The inherited board fields keep their defaults.
    EXPECT_EQ(data->levelSelect->rowCount, 0u);
    EXPECT_TRUE(data->levelSelect->tempPipes.empty());
}

TEST(LevelFileReader, MissingMembersGiveDefaults) {
    auto data = parse(json{{"worlds", json::array({{{"levels", json::array()}}})}});
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->version, 0);
    EXPECT_TRUE(data->levelSelect->sortedPipes.empty());
    EXPECT_EQ(data->allWorlds[0]->id, 0u);
    EXPECT_TRUE(data->allWorlds[0]->name.empty());
    json tileless = validFile();
    tileless["worlds"][0]["levels"][0]["pipes"][5].erase("isLocked");
    tileless["worlds"][0]["levels"][0]["pipes"][5].erase("rotM");
    auto d2 = parse(tileless);
    ASSERT_NE(d2, nullptr);
    EXPECT_FALSE(d2->allWorlds[0]->levels[0]->tileDatas[0][5]->isLocked);
    EXPECT_EQ(d2->allWorlds[0]->levels[0]->tileDatas[0][5]->rotationMultiplier, 0u);
    EXPECT_TRUE(parse(json::object())->allWorlds.empty());
}

struct Malformed {
    const char* name;
    std::function<void(json&)> spoil;
    const char* reason;
};

TEST(LevelFileReader, MalformedFilesAreRejectedWithTheirReason) {
    auto level = [](json& f) -> json& { return f["worlds"][0]["levels"][1]; };
    auto tile = [&](json& f) -> json& { return level(f)["pipes"][9]; };
    const Malformed cases[] = {
        {"too_few_tiles", [&](json& f) { level(f)["pipes"].erase(47); }, "47 tiles for 48 cells"},
        {"too_many_tiles", [&](json& f) { level(f)["pipes"].push_back(tileJson(0)); },
         "49 tiles for 48 cells"},
        {"other_board_size", [&](json& f) { level(f)["rowCount"] = 7; }, "a board of 7 x 6"},
        {"type_13", [&](json& f) { tile(f)["type"] = 13; }, "pipes[9].type: 13 is outside 0 to 12"},
        {"rotation_4", [&](json& f) { tile(f)["rotM"] = 4; }, "pipes[9].rotM: 4 is outside 0 to 3"},
        {"negative_row", [&](json& f) { tile(f)["rInd"] = -1; }, "pipes[9].rInd: -1 is outside"},
        {"huge_time", [&](json& f) { level(f)["totalTime"] = 1e12; },
         "totalTime: 1000000000000.0 is too large"},
        {"huge_integer", [&](json& f) { level(f)["totalPoint"] = 4294967296ull; },
         "totalPoint: 4294967296 is too large"},
        {"fraction", [&](json& f) { tile(f)["type"] = 2.5; }, "pipes[9].type: 2.5 is not a whole number"},
        {"text_number", [&](json& f) { tile(f)["type"] = "2"; }, "pipes[9].type: \"2\" is not a number"},
        {"locked_2", [&](json& f) { tile(f)["isLocked"] = 2; }, "isLocked: 2 is neither"},
        {"path_side_5", [&](json& f) { f["levelSelectPipes"][4]["dInd1"] = 5; },
         "levelSelectPipes[4].dInd1: 5"},
        {"path_type_negative", [&](json& f) { f["levelSelectPipes"][2]["type"] = -3; },
         "levelSelectPipes[2].type"},
        {"worlds_not_list", [&](json& f) { f["worlds"] = 3; }, "worlds: not a list"},
        {"tile_not_object", [&](json& f) { level(f)["pipes"][0] = 4; }, "pipes[0]: not an object"},
        {"negative_version", [&](json& f) { f["version"] = -1; }, "version"},
    };
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.name);
        json file = validFile();
        c.spoil(file);
        std::string error;
        EXPECT_EQ(parse(file, &error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    EXPECT_EQ(ParseWorldDataCMD::parse("{\"version\": 1, \"worlds\": [", error), nullptr);
    EXPECT_EQ(error, "the text is not JSON");
    EXPECT_EQ(ParseWorldDataCMD::parse("[1, 2]", error), nullptr);
}

// ---- the command and the loader

struct FakeReader : IAppFileReader {
    struct Read {
        std::string path;
        std::function<void(const std::string&)> done;
        std::function<void(const std::string&)> fail;
    };
    std::vector<Read> reads;
    void readText(const std::string& path, std::function<void(const std::string&)> done,
                  std::function<void(const std::string&)> fail) override {
        reads.push_back({path, std::move(done), std::move(fail)});
    }
};

struct LevelFileCommand : ::testing::Test, test::EngineFixture {
    std::shared_ptr<FakeReader> reader = std::make_shared<FakeReader>();
    LevelFileCommand() { ConfigDataLoader::instance().setFileReader(reader); }
    ~LevelFileCommand() override { ConfigDataLoader::instance().reset(); }
    WorldModel& worlds() { return context.injector().get<WorldModel>(); }

    // Serves the valid file spoilt by `c` as the next read: refused with its reason, the model
    // held before kept as it was, nothing saved.
    void expectRefused(const Malformed& c, std::size_t& read) {
        SCOPED_TRACE(c.name);
        plat::Log::Capture log;
        auto held = std::make_shared<WorldModelDataVO>();
        worlds().init(held);
        json file = validFile();
        c.spoil(file);
        recorder->clear();
        ASSERT_EQ(reader->reads.size(), read + 1);
        reader->reads[read++].done(file.dump());
        EXPECT_EQ(worlds().worldModelData(), held);
        EXPECT_EQ(held->version, 0);
        EXPECT_EQ(recorder->count("DbEvent_SaveGame"), 0u);
        EXPECT_TRUE(log.contains("worldJsonLoadError: " + ParseWorldDataCMD::fileNamed("worldDatas.json") +
                                 " was refused, nothing was taken over: " + c.reason))
            << ::testing::PrintToString(log.lines());
    }
};

TEST_F(LevelFileCommand, TheFirstRunTakesTheFileOverAndSaves) {
    plat::Log::Capture log;
    worlds().init(std::make_shared<WorldModelDataVO>());
    ASSERT_EQ(reader->reads.size(), 1u);
    EXPECT_EQ(reader->reads[0].path, "worldDatas.json");
    EXPECT_TRUE(ConfigDataLoader::instance().isBusy());
    recorder->clear();
    reader->reads[0].done(validFile().dump());
    EXPECT_EQ(worlds().worldModelData()->allWorlds.size(), 2u);
    EXPECT_EQ(recorder->count("DbEvent_SaveGame"), 1u);
    EXPECT_TRUE(log.contains("worldJsonLoadComplete"));
    EXPECT_TRUE(log.contains("loaderCompleteCheck url : worldDatas.json"));
    EXPECT_FALSE(ConfigDataLoader::instance().isBusy());

    // The next launch reads the file again and keeps the saved worlds.
    auto saved = worlds().worldModelData();
    worlds().init(saved);
    json other = validFile();
    other["worlds"].erase(1);
    reader->reads[1].done(other.dump());
    EXPECT_EQ(worlds().worldModelData()->allWorlds.size(), 2u);
}

TEST_F(LevelFileCommand, ABrokenFileIsLoggedAndTheHeldDataKept) {
    auto held = std::make_shared<WorldModelDataVO>();
    plat::Log::Capture log;
    worlds().init(held);
    json file = validFile();
    file["worlds"][0]["levels"][0]["pipes"][2]["rotM"] = 9;
    recorder->clear();
    reader->reads[0].done(file.dump());
    EXPECT_EQ(worlds().worldModelData(), held);
    EXPECT_EQ(recorder->count("DbEvent_SaveGame"), 0u);
    EXPECT_TRUE(log.contains("worldJsonLoadError: " + ParseWorldDataCMD::fileNamed("worldDatas.json") +
                             " does not read as a level file, nothing was taken over: "
                             "worlds[0].levels[0].pipes[2].rotM: 9 is outside 0 to 3"));
    EXPECT_FALSE(ConfigDataLoader::instance().isBusy());
}

TEST_F(LevelFileCommand, AMissingFileOnlyLogsWhichFileAndWhy) {
    plat::Log::Capture log;
    worlds().init(std::make_shared<WorldModelDataVO>());
    reader->reads[0].fail("cannot open /somewhere/app/worldDatas.json: No such file or directory");
    EXPECT_TRUE(log.contains("worldJsonLoadError: worldDatas.json (" + AppFileReader::pathOf("worldDatas.json") +
                             "): cannot open /somewhere/app/worldDatas.json: No such file or directory"));
    EXPECT_EQ(worlds().worldModelData()->version, 0);
    EXPECT_FALSE(ConfigDataLoader::instance().isBusy());
}

// A file that reads but would leave the player without levels, or file progress under numbers
// that are not there, is refused before the take-over: the held data stays at version 0, so
// putting the right file back brings the levels on the next launch.
TEST_F(LevelFileCommand, AFileWithoutUsableWorldsIsRefusedBeforeTheTakeOver) {
    auto worldsOf = [](json& f) -> json& { return f["worlds"]; };
    const Malformed cases[] = {
        {"no_worlds", [&](json& f) { worldsOf(f) = json::array(); }, "it holds no worlds"},
        {"no_worlds_member", [&](json& f) { f.erase("worlds"); }, "it holds no worlds"},
        {"world_without_levels", [&](json& f) { worldsOf(f)[1]["levels"] = json::array(); },
         "worlds[1] (id 1) holds no levels"},
        {"duplicate_world_id", [&](json& f) { worldsOf(f)[1]["id"] = 0; },
         "worlds[1]: id 0 is also the id of worlds[0]"},
        {"world_id_far_out", [&](json& f) { worldsOf(f)[1]["id"] = 4000000; },
         "worlds[1]: id 4000000 is outside 0 to 1"},
        {"level_id_out", [&](json& f) { worldsOf(f)[0]["levels"][1]["id"] = 7; },
         "worlds[0].levels[1]: id 7 is outside 0 to 1"},
        {"duplicate_level_id", [&](json& f) { worldsOf(f)[0]["levels"][1]["id"] = 0; },
         "worlds[0].levels[1]: id 0 is also the id of worlds[0].levels[0]"},
        {"level_world_far_out", [&](json& f) { worldsOf(f)[1]["levels"][0]["worldId"] = 99; },
         "worlds[1].levels[0]: worldId 99 is outside 0 to 1"},
    };
    std::size_t read = 0;
    for (const Malformed& c : cases) expectRefused(c, read);
    // The right file on the next launch: taken over.
    worlds().init(worlds().worldModelData());
    reader->reads[read].done(validFile().dump());
    EXPECT_EQ(worlds().worldModelData()->allWorlds.size(), 2u);
    EXPECT_EQ(worlds().worldModelData()->version, 1);
}

TEST_F(LevelFileCommand, APathThatDoesNotFitTheMapOrTheWorldsIsRefusedBeforeTheTakeOver) {
    auto entry = [](json& f, int p) -> json& { return f["levelSelectPipes"][p]; };
    const Malformed cases[] = {
        {"row_off_the_map", [&](json& f) { entry(f, 4)["rInd"] = 49; }, "levelSelectPipes[4]: rInd 49 is outside 0 to 48"},
        {"column_off_the_map", [&](json& f) { entry(f, 5)["cInd"] = 6; },
         "levelSelectPipes[5]: cInd 6 is outside 0 to 5"},
        {"blank", [&](json& f) { entry(f, 6)["type"] = 8; }, "levelSelectPipes[6]: type 8 has no piece on the map"},
        {"coin_pipe", [&](json& f) { entry(f, 6)["type"] = 12; },
         "levelSelectPipes[6]: type 12 has no piece on the map"},
        {"level_of_a_missing_world",
         [&](json& f) {
             entry(f, 7)["type"] = 10;
             entry(f, 7)["worldId"] = 2;
         },
         "levelSelectPipes[7]: worldId 2 is none of the worlds"},
        {"level_past_its_world",
         [&](json& f) {
             entry(f, 7)["type"] = 10;
             entry(f, 7)["worldId"] = 1;
             entry(f, 7)["levelId"] = 1;
         },
         "levelSelectPipes[7]: levelId 1 is outside 0 to 0"},
        {"gate_of_a_missing_world",
         [&](json& f) {
             entry(f, 8)["type"] = 11;
             entry(f, 8)["worldId"] = 3;
         },
         "levelSelectPipes[8]: worldId 3 is none of the worlds"},
    };
    std::size_t read = 0;
    for (const Malformed& c : cases) expectRefused(c, read);
    // Level nodes and gates that name their worlds pass, and so does the shipped file.
    worlds().init(worlds().worldModelData());
    json good = validFile();
    entry(good, 7)["type"] = 10;
    entry(good, 7)["worldId"] = 1;
    entry(good, 8)["type"] = 11;
    entry(good, 8)["worldId"] = 1;
    reader->reads[read].done(good.dump());
    EXPECT_EQ(worlds().worldModelData()->version, 1);
    std::ifstream shipped(std::string(QM_SOURCE_DIR) + "/content/worldDatas.json");
    std::stringstream text;
    text << shipped.rdbuf();
    std::string error;
    auto data = ParseWorldDataCMD::parse(text.str(), error);
    ASSERT_NE(data, nullptr) << error;
    EXPECT_EQ(LevelFileCheck::refusal(*data), "");
}

TEST_F(LevelFileCommand, LoaderServesInOrderDropsTheRestOnAnErrorAndSurvivesAThrowingCallback) {
    std::vector<std::string> answered;
    auto request = [&](const std::string& url, bool throws = false) {
        auto r = std::make_shared<RequestInfoData>();
        r->url = url;
        r->callBackFunctionOnComplete = [&answered, throws](RequestInfoData& done) {
            answered.push_back(done.url + ":" + done.urlLoader->data);
            if (throws) throw std::runtime_error("handler broke");
        };
        r->callBackFunctionOnError = [&answered](RequestInfoData& failed) {
            answered.push_back(failed.url + ":error");
        };
        return r;
    };
    ConfigDataLoader& loader = ConfigDataLoader::instance();
    loader.loadData(request("a"));
    loader.loadData(request("b"));
    ASSERT_EQ(reader->reads.size(), 1u);  // one at a time
    reader->reads[0].done("A");
    ASSERT_EQ(reader->reads.size(), 2u);
    EXPECT_EQ(reader->reads[1].path, "b");
    loader.loadData(request("c"));
    reader->reads[1].fail("gone");
    EXPECT_EQ(answered, (std::vector<std::string>{"a:A", "b:error"}));
    EXPECT_EQ(loader.queuedCount(), 0u);  // "c" was dropped unanswered
    EXPECT_FALSE(loader.isBusy());

    plat::Log::Capture log;
    loader.loadData(request("d", true));
    loader.loadData(request("e"));
    reader->reads[2].done("D");
    EXPECT_TRUE(log.contains("the completion callback for d failed: handler broke"));
    ASSERT_EQ(reader->reads.size(), 4u);
    reader->reads[3].done("E");
    EXPECT_EQ(answered.back(), "e:E");
    EXPECT_FALSE(loader.isBusy());
}

}  // namespace
}  // namespace qm
