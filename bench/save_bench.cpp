// The save path of a full game state: 60 levels of 8 by 6 boards with their statistics, a
// 300-entry world map path and the power-up stock. Goals: encode and decode under 1 ms each,
// one whole save to SQLite under 5 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "modules/db/model/CustomClassRegisterer.h"
#include "modules/db/model/DBConnectorModel.h"
#include "modules/db/model/GameStateSerializer.h"
#include "platform/core/Log.h"
#include "screens/levelselect/model/LevelSelectDataVO.h"
#include "screens/levelselect/model/LevelSelectTileDataVO.h"

using namespace qm;

namespace {

std::shared_ptr<GameStateDataVO> fullState() {
    auto state = std::make_shared<GameStateDataVO>();
    auto& world = *state->worldModelData;
    world.version = 1;
    std::uint32_t tileId = 0;
    for (std::uint32_t w = 0; w < 5; ++w) {
        auto record = std::make_shared<WorldDataVO>();
        record->id = w;
        record->name = "World " + std::to_string(w);
        for (std::uint32_t l = 0; l < 12; ++l) {
            auto level = std::make_shared<LevelDataVO>();
            level->levelIndex = l;
            level->worldId = w;
            level->rowCount = 8;
            level->columnCount = 6;
            level->totalTime = 90;
            level->totalPoint = 5000;
            for (int r = 0; r < 8; ++r) {
                LevelDataVO::TileRow row;
                for (int c = 0; c < 6; ++c) {
                    auto t = std::make_shared<TileDataVO>();
                    t->id = ++tileId;
                    t->type = tileId % 13;
                    t->rowIndex = r;
                    t->columnIndex = c;
                    t->rotationMultiplier = tileId % 4;
                    t->isLocked = tileId % 7 == 0;
                    row.push_back(t);
                }
                level->tileDatas.push_back(row);
            }
            record->levels.push_back(level);

            auto stat = std::make_shared<LevelStatDataVO>();
            stat->isFinished = true;
            stat->isRewardUsed = l % 2 == 0;
            stat->isPerfect = l % 3 == 0;
            stat->starCount = static_cast<std::int32_t>(l % 4);
            stat->highScore = static_cast<std::int32_t>(1000 + 37 * l);
            state->userModelData->levelData[static_cast<std::int32_t>(w)][static_cast<std::int32_t>(l)] =
                stat;
        }
        world.allWorlds.push_back(record);
    }
    auto path = std::make_shared<LevelSelectDataVO>();
    while (path->sortedPipes.size() < 300) {
        const int i = static_cast<int>(path->sortedPipes.size());
        const bool isDouble = i % 25 == 3;  // a double pipe stands at two positions, as one entry
        auto entry = std::make_shared<LevelSelectTileDataVO>();
        entry->id = static_cast<std::uint32_t>(10000 + i);
        entry->type = isDouble ? 6 : static_cast<std::uint32_t>(i % 12);
        entry->rowIndex = i / 6;
        entry->columnIndex = i % 6;
        entry->index1 = i;
        entry->index2 = isDouble ? i + 1 : 0;
        entry->direction1 = i % 4;
        entry->direction2 = isDouble ? 1 : 0;
        entry->worldId = i / 60;
        entry->levelId = i % 12;
        entry->directionDic[i] = i % 4;
        if (isDouble) entry->directionDic[i + 1] = 1;
        path->sortedPipes.push_back(entry);
        if (isDouble) path->sortedPipes.push_back(entry);
    }
    world.levelSelect = path;
    for (int type : {0, 2, 3, 1}) {
        auto p = std::make_shared<PowerUpDataVO>();
        p->type = type;
        p->name = "Power-up";
        p->count = 3;
        p->description = "This power up does something useful in the level.";
        state->powerUpModelData->powerUpVector.push_back(p);
    }
    return state;
}

struct Codec {
    Codec() { CustomClassRegisterer().registerAll(registry); }
    plat::AmfClassRegistry registry;
    GameStateSerializer serializer{registry};
};

void BM_GameStateEncode(benchmark::State& state) {
    Codec codec;
    auto game = fullState();
    std::size_t size = 0;
    for (auto _ : state) {
        auto r = codec.serializer.encode(*game);
        if (!r.ok()) state.SkipWithError(r.error->describe().c_str());
        size = r.bytes.size();
        benchmark::DoNotOptimize(r.bytes.data());
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_GameStateEncode)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_GameStateDecode(benchmark::State& state) {
    Codec codec;
    const auto bytes = codec.serializer.encode(*fullState()).bytes;
    for (auto _ : state) {
        auto r = codec.serializer.decode(bytes);
        if (!r.clean()) state.SkipWithError(r.summary().c_str());
        benchmark::DoNotOptimize(r.state);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_GameStateDecode)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

// The same through the general value tree, the way bytes of any other shape are read.
void BM_GameStateEncodeThroughValues(benchmark::State& state) {
    Codec codec;
    auto game = fullState();
    for (auto _ : state) {
        auto r = plat::amf3Encode(codec.serializer.toAmf(*game));
        benchmark::DoNotOptimize(r.bytes.data());
    }
}
BENCHMARK(BM_GameStateEncodeThroughValues)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_GameStateDecodeThroughValues(benchmark::State& state) {
    Codec codec;
    const auto bytes = codec.serializer.encode(*fullState()).bytes;
    for (auto _ : state) {
        auto r = codec.serializer.decodeThroughValues(bytes);
        if (!r.clean()) state.SkipWithError(r.summary().c_str());
        benchmark::DoNotOptimize(r.state);
    }
}
BENCHMARK(BM_GameStateDecodeThroughValues)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// One whole save as the game makes it: encode, then one transaction on the open file. The
// argument is the synchronous setting: 2 FULL (the game's), 1 NORMAL, for comparison.
void BM_SaveToSQLite(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("qm-save-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    {
        plat::Log::setEcho(false);
        DBConnectorModel db(dir / "quillmere.db");
        plat::Log::setEcho(true);
        if (state.range(0) != 2) db.proxyData().connection->exec("PRAGMA synchronous = NORMAL");
        auto game = fullState();
        for (auto _ : state) {
            game->userModelData->coins += 1;
            if (!db.updateGameState(*game)) state.SkipWithError("the save failed");
        }
        state.counters["bytes"] = static_cast<double>(db.lastSaveBytes());
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_SaveToSQLite)
    ->Arg(2)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
