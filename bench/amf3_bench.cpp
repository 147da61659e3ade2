// AMF3 encode and decode of a save-sized game state: 60 levels of 48 tiles (6 fields each) with
// per-level statistics, and a 300-entry path of 12-field records. Goal: under 1 ms each.
#include <benchmark/benchmark.h>

#include "platform/serial/Amf3.h"
#include "platform/serial/AmfClassRegistry.h"

using namespace plat;

namespace {

constexpr int kWorlds = 5;
constexpr int kLevelsPerWorld = 12;  // 60 levels
constexpr int kRows = 8;
constexpr int kColumns = 6;  // 48 tiles
constexpr int kPathLength = 300;

// `adHoc`: objects built member by member, each with its own traits, instead of from the registry.
AmfValue makeState(bool adHoc) {
    AmfClassRegistry r;
    r.add("TileDataVO", {"id", "type", "rowIndex", "columnIndex", "rotationMultiplier", "isLocked"});
    r.add("LevelDataVO",
          {"levelIndex", "worldId", "rowCount", "columnCount", "totalTime", "totalPoint", "tileDatas"});
    r.add("WorldDataVO", {"id", "name", "levels"});
    r.add("LevelStatDataVO", {"isFinished", "isRewardUsed", "isPerfect", "starCount", "highScore"});
    r.add("LevelSelectTileDataVO", {"id", "type", "rowIndex", "columnIndex", "rotationMultiplier", "isLocked",
                                    "index1", "index2", "direction1", "direction2", "worldId", "levelId"});
    const auto make = [&](const char* alias) { return adHoc ? AmfObject::make(alias) : r.make(alias); };

    int tileId = 0;
    auto worlds = AmfObjectVector::make("WorldDataVO");
    auto levelData = AmfDictionary::make();
    for (int w = 0; w < kWorlds; ++w) {
        auto levels = AmfObjectVector::make("LevelDataVO");
        auto stats = AmfDictionary::make();
        for (int l = 0; l < kLevelsPerWorld; ++l) {
            auto rows = AmfArray::make();
            for (int row = 0; row < kRows; ++row) {
                auto columns = AmfArray::make();
                for (int col = 0; col < kColumns; ++col) {
                    auto tile = make("TileDataVO");
                    ++tileId;
                    tile->set("id", tileId)
                        .set("type", tileId % 12)
                        .set("rowIndex", row)
                        .set("columnIndex", col)
                        .set("rotationMultiplier", tileId % 4)
                        .set("isLocked", tileId % 7 == 0);
                    columns->push(tile);
                }
                rows->push(columns);
            }
            auto level = make("LevelDataVO");
            level->set("levelIndex", l)
                .set("worldId", w)
                .set("rowCount", kRows)
                .set("columnCount", kColumns)
                .set("totalTime", 90)
                .set("totalPoint", 5000)
                .set("tileDatas", rows);
            levels->push(level);

            auto stat = make("LevelStatDataVO");
            stat->set("isFinished", true)
                .set("isRewardUsed", l % 2 == 0)
                .set("isPerfect", l % 3 == 0)
                .set("starCount", l % 4)
                .set("highScore", 1000 + 37 * l);
            stats->set(l, stat);
        }
        auto world = make("WorldDataVO");
        world->set("id", w).set("name", "World " + std::to_string(w)).set("levels", levels);
        worlds->push(world);
        levelData->set(w, stats);
    }

    auto path = AmfObjectVector::make("LevelSelectTileDataVO");
    while (path->size() < kPathLength) {
        const int i = static_cast<int>(path->size());
        auto pipe = make("LevelSelectTileDataVO");
        const bool isDouble = i % 25 == 3;  // a double pipe stands at two positions, as one object
        pipe->set("id", 10000 + i)
            .set("type", isDouble ? 6 : i % 11)
            .set("rowIndex", i / 6)
            .set("columnIndex", i % 6)
            .set("rotationMultiplier", i % 4)
            .set("isLocked", false)
            .set("index1", i)
            .set("index2", isDouble ? i + 1 : 0)
            .set("direction1", i % 4)
            .set("direction2", isDouble ? 1 : 0)
            .set("worldId", i / 60)
            .set("levelId", i % 12);
        path->push(pipe);
        if (isDouble) path->push(pipe);
    }

    auto root = AmfObject::make("GameStateDataVO");
    root->set("allWorlds", worlds).set("levelData", levelData).set("sortedPipes", path);
    return root;
}

void BM_Amf3Encode(benchmark::State& state) {
    const AmfValue value = makeState(false);
    std::size_t size = 0;
    for (auto _ : state) {
        auto r = amf3Encode(value);
        if (!r.ok()) state.SkipWithError(r.error->describe().c_str());
        size = r.bytes.size();
        benchmark::DoNotOptimize(r.bytes.data());
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_Amf3Encode)->Unit(benchmark::kMicrosecond)->Repetitions(15)->ReportAggregatesOnly(true);

void BM_Amf3EncodeAdHocTraits(benchmark::State& state) {
    const AmfValue value = makeState(true);
    for (auto _ : state) {
        auto r = amf3Encode(value);
        if (!r.ok()) state.SkipWithError(r.error->describe().c_str());
        benchmark::DoNotOptimize(r.bytes.data());
    }
}
BENCHMARK(BM_Amf3EncodeAdHocTraits)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

void BM_Amf3Decode(benchmark::State& state) {
    const auto bytes = amf3Encode(makeState(false)).bytes;
    for (auto _ : state) {
        auto r = amf3Decode(bytes);
        if (!r.ok()) state.SkipWithError(r.error->describe().c_str());
        benchmark::DoNotOptimize(r.value);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_Amf3Decode)->Unit(benchmark::kMicrosecond)->Repetitions(15)->ReportAggregatesOnly(true);

// Decoding alone: the decoded tree is freed outside the timed part.
void BM_Amf3DecodeWithoutFree(benchmark::State& state) {
    const auto bytes = amf3Encode(makeState(false)).bytes;
    for (auto _ : state) {
        auto r = amf3Decode(bytes);
        benchmark::DoNotOptimize(r.value);
        state.PauseTiming();
        r = {};
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Amf3DecodeWithoutFree)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

}  // namespace
