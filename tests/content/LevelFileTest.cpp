// The shipped level file, "worldDatas.json": read the way the game reads it on a first run, then
// held to every rule of the content. Each level is won on the virtual clock by the engine with
// an arrangement the solver finds, and the world map's path is followed with the rules of its
// water chain.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "modules/level/controller/commands/ParseWorldDataCMD.h"
#include "modules/level/core/BoardSolver.h"
#include "modules/level/core/PathFinder.h"
#include "modules/level/loader/ConfigDataLoader.h"
#include "modules/level/model/WorldModel.h"
#include "modules/level/controller/events/HurryUpEvent.h"
#include "modules/pipe/controller/events/PipeEvent.h"
#include "modules/screenmanager/controller/events/ScreenPopupEvent.h"
#include "support/EngineHarness.h"

namespace qm {
namespace {

using Json = nlohmann::ordered_json;
using D = Directions;
using T = TileTypes;

// The water's pace: the first water tick comes 3 s after the timers start and the start's
// valve turns for 1 s; then the water moves on one piece every 3 s. Once the way is complete the
// quick finish fills piece after piece, one 30-frame clip at 40 frames per second each.
constexpr double kWaterAtStart = 4.0;
constexpr double kWaterPerPiece = 3.0;
constexpr double kValve = 1.0;
constexpr double kFill = 0.75;
constexpr double kFastestTap = 0.25;
constexpr double kThreeStarsLeft = 0.79;  // three stars: more than 79 % of the time left
constexpr double kFillMs = 750;           // the fake board's pieces fill as fast as the real clips

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::string& committedText() {
    static const std::string text = readFile(std::string(QM_SOURCE_DIR) + "/content/worldDatas.json");
    return text;
}

// The record the world model holds after the first run has taken the file over: the game's own
// path, from "DataEvent_ParseWorldData" through the loader and the reader, out of the app folder.
std::shared_ptr<WorldModelDataVO> loadAsTheGameDoes() {
    const char* before = std::getenv("QUILLMERE_APP_DIR");
    const std::string saved = before ? before : "";
    ::setenv("QUILLMERE_APP_DIR", QM_APP_DIR, 1);
    std::shared_ptr<WorldModelDataVO> data;
    {
        test::EngineFixture fixture;
        WorldModel& worlds = fixture.context.injector().get<WorldModel>();
        worlds.init(std::make_shared<WorldModelDataVO>());
        fixture.advance(0);
        data = worlds.worldModelData();
    }
    ConfigDataLoader::instance().reset();
    plat::Log::setEcho(false);
    if (before)
        ::setenv("QUILLMERE_APP_DIR", saved.c_str(), 1);
    else
        ::unsetenv("QUILLMERE_APP_DIR");
    return data;
}

struct ShippedLevels : ::testing::Test {
    static void SetUpTestSuite() {
        data = loadAsTheGameDoes();
        plat::Log::setEcho(false);  // the flow graph prints every board it builds
    }
    static void TearDownTestSuite() {
        data.reset();
        plat::Log::setEcho(true);
    }
    static std::shared_ptr<WorldModelDataVO> data;

    void SetUp() override {
        ASSERT_FALSE(committedText().empty()) << "content/worldDatas.json is missing";
        ASSERT_EQ(readFile(std::string(QM_APP_DIR) + "/worldDatas.json"), committedText())
            << "the app folder's copy differs from the committed file";
        ASSERT_TRUE(data && data->version == 1) << "the world model did not take the file over";
    }

    static std::vector<std::shared_ptr<LevelDataVO>> allLevels() {
        std::vector<std::shared_ptr<LevelDataVO>> out;
        for (const auto& w : data->allWorlds)
            for (const auto& l : w->levels) out.push_back(l);
        return out;
    }
};
std::shared_ptr<WorldModelDataVO> ShippedLevels::data;

std::string nameOf(const LevelDataVO& l) {
    return "world " + std::to_string(l.worldId) + " level " + std::to_string(l.levelIndex);
}

std::vector<std::string> keysOf(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : object.items()) keys.push_back(k);
    return keys;
}

// ---------------------------------------------------------------- format

TEST_F(ShippedLevels, WorldsLevelsAndBoardsHaveTheFileShape) {
    ASSERT_EQ(data->allWorlds.size(), 3u);
    for (std::size_t w = 0; w < 3; ++w) {
        const WorldDataVO& world = *data->allWorlds[w];
        EXPECT_EQ(world.id, w);
        EXPECT_FALSE(world.name.empty());
        EXPECT_GE(world.levels.size(), 15u);
        for (std::size_t l = 0; l < world.levels.size(); ++l) {
            const LevelDataVO& level = *world.levels[l];
            SCOPED_TRACE(nameOf(level));
            EXPECT_EQ(level.levelIndex, l);
            EXPECT_EQ(level.worldId, w);
            EXPECT_EQ(level.totalPoint, 5000u);
            ASSERT_EQ(level.rowCount, 8u);
            ASSERT_EQ(level.columnCount, 6u);
            int starts = 0, finishes = 0;
            for (std::uint32_t r = 0; r < 8; ++r)
                for (std::uint32_t c = 0; c < 6; ++c) {
                    const TileDataVO* t = level.tileAt(r, c);
                    ASSERT_NE(t, nullptr);
                    EXPECT_TRUE(t->type <= T::PIPE_DOUBLE_L || t->type == T::BLANK ||
                                t->type == T::PIPE_FOUR_WAY || t->type == T::PIPE_COINED)
                        << "code " << t->type << " at " << r << "," << c;
                    EXPECT_LE(t->rotationMultiplier, 3u);
                    starts += t->type == T::PIPE_START;
                    finishes += t->type == T::PIPE_FINISH;
                }
            EXPECT_EQ(starts, 1);
            EXPECT_EQ(finishes, 1);
        }
    }
}

TEST_F(ShippedLevels, MembersStandInTheFileOrderAndTilesInRowMajorOrder) {
    const Json root = Json::parse(committedText());
    EXPECT_EQ(keysOf(root), (std::vector<std::string>{"version", "levelSelectPipes", "worlds"}));
    EXPECT_EQ(root["version"], 1);
    for (const Json& e : root["levelSelectPipes"])
        ASSERT_EQ(keysOf(e),
                  (std::vector<std::string>{"type", "rInd", "cInd", "rotM", "ind1", "ind2", "dInd1", "dInd2",
                                            "levelId", "worldId", "id", "totalStar"}));
    for (const Json& w : root["worlds"]) {
        ASSERT_EQ(keysOf(w), (std::vector<std::string>{"id", "name", "levels"}));
        for (const Json& l : w["levels"]) {
            ASSERT_EQ(keysOf(l), (std::vector<std::string>{"id", "worldId", "rowCount", "columnCount",
                                                           "totalPoint", "totalTime", "pipes"}));
            ASSERT_EQ(l["pipes"].size(), 48u);
            for (std::size_t k = 0; k < 48; ++k) {
                const Json& t = l["pipes"][k];
                ASSERT_EQ(keysOf(t), (std::vector<std::string>{"type", "rInd", "cInd", "isLocked", "rotM"}));
                EXPECT_EQ(t["rInd"], k / 6);
                EXPECT_EQ(t["cInd"], k % 6);
                EXPECT_TRUE(t["isLocked"].is_boolean());
            }
        }
    }
}

// ---------------------------------------------------------------- winning every level

bool turnsInPlay(const TileDataVO& t) {
    if (t.isLocked) return false;
    return t.type == T::PIPE_T_CROSS || t.type == T::PIPE_L || t.type == T::PIPE_STRAIGHT ||
           t.type == T::PIPE_DOUBLE_STRAIGHT || t.type == T::PIPE_DOUBLE_L || t.type == T::PIPE_FOUR_WAY;
}

std::vector<std::pair<int, int>> coinPipes(const LevelDataVO& level) {
    std::vector<std::pair<int, int>> out;
    for (std::uint32_t r = 0; r < level.rowCount; ++r)
        for (std::uint32_t c = 0; c < level.columnCount; ++c)
            if (level.tileAt(r, c)->type == T::PIPE_COINED)
                out.push_back({static_cast<int>(r), static_cast<int>(c)});
    return out;
}

// For each cell, the first flow step at which water could run into it on the winning board: its
// own step, or one after a neighbour that holds water, whichever comes first. A player keeping
// just ahead of the water has to turn the piece before then.
std::vector<int> soonestWater(const LevelDataVO& level, const std::vector<unsigned>& rotations) {
    auto board = WorldModel::cloneLevelDataVO(level);
    for (std::uint32_t r = 0; r < board->rowCount; ++r)
        for (std::uint32_t c = 0; c < board->columnCount; ++c)
            board->tileDatas[r][c]->rotationMultiplier = rotations[r * board->columnCount + c];
    PathFinder graph;
    graph.Initialize(board->rowCount, board->columnCount);
    graph.updateNodes(*board);
    graph.createSearchQueue();
    const int rows = static_cast<int>(board->rowCount), columns = static_cast<int>(board->columnCount);
    auto stepAt = [&](int r, int c) {
        const PathNode* n = graph.GetNodeAt(r, c);
        return n && !n->participatedSteps().empty() ? n->participatedSteps().front() : 1 << 20;
    };
    std::vector<int> soonest(static_cast<std::size_t>(rows * columns));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            int s = stepAt(r, c);
            for (int d = 0; d < 4; ++d) {
                const int nr = r + D::rowStep(d), nc = c + D::columnStep(d);
                if (nr >= 0 && nc >= 0 && nr < rows && nc < columns) s = std::min(s, stepAt(nr, nc) + 1);
            }
            soonest[static_cast<std::size_t>(r * columns + c)] = s;
        }
    return soonest;
}

struct PlayResult {
    int finishType = -1;
    unsigned stars = 0;
    bool rush = false;
    std::size_t wheels = 0;
    bool turnedDryPieces = true;
};

// Plays a level with the engine on the virtual clock: each piece of the arrangement gets its taps
// at the time `when` gives, and the prize wheel, when it opens, is closed again at once.
template <class When>
PlayResult playWith(test::EngineFixture& f, const LevelDataVO& level, const BoardSolver::Solution& solution,
                    When when) {
    auto& board = f.startLevel(WorldModel::cloneLevelDataVO(level), kFillMs);
    std::vector<BoardSolver::Turn> turns = solution.turns;
    std::stable_sort(turns.begin(), turns.end(), [&](auto& a, auto& b) { return when(a) < when(b); });
    PlayResult run;
    auto settle = [&] {
        if (f.engine().isPaused()) f.pause(false);  // the prize wheel closes
    };
    for (const auto& t : turns) {
        while (f.now() + 250 < when(t)) {
            f.advance(250);
            settle();
        }
        f.advanceTo(std::max(f.now(), when(t)));
        auto* piece = board.at(t.row, t.column);
        if (!piece) return run;
        for (bool s : piece->filled) run.turnedDryPieces = run.turnedDryPieces && !s;
        for (bool s : piece->filling) run.turnedDryPieces = run.turnedDryPieces && !s;
        for (unsigned k = 0; k < t.taps; ++k) board.turn(t.row, t.column);
    }
    const double end = f.now() + (level.totalTime + 120) * 1000.0;
    while (f.recorder->count(GameEngineEvent::LEVEL_COMPLETED) == 0 && f.now() < end) {
        f.advance(250);
        settle();
    }
    const auto done = f.recorder->events({GameEngineEvent::LEVEL_COMPLETED});
    if (!done.empty()) run.finishType = done[0] == GameEngineEvent::LEVEL_COMPLETED + "(0)" ? 0 : 1;
    run.wheels =
        f.recorder->count(ScreenPopupEvent::SHOW_POPUP + "(ScreenManagerModel_Popup_WheelOfFortune)");
    run.stars = f.score().getStarRating();
    run.rush = f.recorder->count(GameEngineEvent::RUSH_MODE_ACTIVATED) > 0;
    return run;
}

template <class When>
PlayResult play(const LevelDataVO& level, const BoardSolver::Solution& solution, When when) {
    PlayResult run;
    {
        test::EngineFixture f;
        run = playWith(f, level, solution, when);
    }
    plat::Log::setEcho(false);  // the fixture turns the echo back on when it goes
    return run;
}

TEST_F(ShippedLevels, EveryLevelIsWonByTurningOnlyPiecesThatTurnAndIsNotWonAsStored) {
    for (const auto& level : allLevels()) {
        SCOPED_TRACE(nameOf(*level));
        EXPECT_FALSE(BoardSolver::reachesFinish(*level)) << "already solved as stored";
        const BoardSolver::Solution best = BoardSolver::solve(*level);
        ASSERT_TRUE(best.found);
        for (const auto& t : best.turns) EXPECT_TRUE(turnsInPlay(*level->tileAt(t.row, t.column)));

        // Quick, correct play: every tap at once. The engine finishes the level with three stars.
        const PlayResult quick = play(*level, best, [](const BoardSolver::Turn&) { return 0.0; });
        EXPECT_EQ(quick.finishType, 0);
        EXPECT_EQ(quick.stars, 3u);

        // Slow, correct play: each piece turned a second before the water could first reach it.
        // The level is still won, before the clock runs out.
        const auto soonest = soonestWater(*level, best.rotations);
        const PlayResult paced = play(*level, best, [&](const BoardSolver::Turn& t) {
            return 1000.0 * (3 + 3 * soonest[static_cast<std::size_t>(t.row * 6 + t.column)] - 1);
        });
        EXPECT_TRUE(paced.turnedDryPieces);
        EXPECT_EQ(paced.finishType, 0);
        EXPECT_FALSE(paced.rush);
    }
}

// The first levels of the first world teach: a newcomer who only looks at the board for its
// first 15 seconds has not lost yet.
TEST_F(ShippedLevels, TheFirstLevelsLeaveANewcomerRoomToLearn) {
    constexpr double kRoomMs = 15000;
    const auto& world = *data->allWorlds.at(0);
    for (std::size_t l = 0; l < 3; ++l) {
        const LevelDataVO& level = *world.levels.at(l);
        SCOPED_TRACE(nameOf(level));
        const BoardSolver::Solution best = BoardSolver::solve(level);
        ASSERT_TRUE(best.found);
        ASSERT_FALSE(best.turns.empty());
        const BoardSolver::Turn& first = best.turns.front();

        // Nothing tapped: the water runs through the pieces in place (and into a coin pipe on the
        // way, whose prize wheel is closed again). It reaches the first piece to turn, which
        // either takes it (turned wrong, it leads elsewhere) or leaves it standing with the
        // hurry-up warning, no sooner than 15 s after the timers start; nothing is lost before.
        double reached = -1;
        {
            test::EngineFixture f;
            f.startLevel(WorldModel::cloneLevelDataVO(level), kFillMs);
            const std::string intoIt = PipeEvent::FILL_PIPE + "(" + std::to_string(first.row) + "," +
                                       std::to_string(first.column);
            while (f.recorder->count(HurryUpEvent::START) == 0 && f.recorder->count(intoIt) == 0 &&
                   f.now() < 60000) {
                f.advance(250);
                if (f.engine().isPaused()) f.pause(false);
            }
            const auto met = f.recorder->stamped({HurryUpEvent::START, intoIt});
            ASSERT_FALSE(met.empty());
            reached = std::stod(met.front().substr(1));
            EXPECT_EQ(f.recorder->count(GameEngineEvent::LEVEL_COMPLETED), 0);
        }
        plat::Log::setEcho(false);
        std::printf("%s: the water reaches the first piece to turn after %.1f s\n", nameOf(level).c_str(),
                    reached / 1000);
        EXPECT_GE(reached, kRoomMs);
        EXPECT_DOUBLE_EQ(reached, 1000.0 * (3 + 3 * first.step));

        // A newcomer who looks for 14 s, then turns the pieces one after another, half a second
        // a piece, wins.
        const PlayResult late = play(level, best, [&](const BoardSolver::Turn& t) {
            return kRoomMs - 1000 + 500.0 * (t.step - first.step);
        });
        EXPECT_EQ(late.finishType, 0);
        EXPECT_TRUE(late.turnedDryPieces);
    }
}

TEST_F(ShippedLevels, CoinPipesAppearInSomeLevelsAndTheirPrizeWheelCanBeWon) {
    int withCoin = 0, levels = 0;
    for (const auto& level : allLevels()) {
        ++levels;
        const auto coins = coinPipes(*level);
        if (coins.empty()) continue;
        ++withCoin;
        SCOPED_TRACE(nameOf(*level));
        BoardSolver::Options options;
        options.mustReach = coins;
        const BoardSolver::Solution reward = BoardSolver::solve(*level, options);
        ASSERT_TRUE(reward.found) << "no winning arrangement fills the coin pipe";
        for (const auto& t : reward.turns) EXPECT_TRUE(turnsInPlay(*level->tileAt(t.row, t.column)));
        // The first fill of the reward pipe opens the prize wheel; a quick run still earns three
        // stars, so a perfect finish is possible.
        const PlayResult run = play(*level, reward, [](const BoardSolver::Turn&) { return 0.0; });
        EXPECT_EQ(run.finishType, 0);
        EXPECT_EQ(run.wheels, 1u);
        EXPECT_EQ(run.stars, 3u);
    }
    EXPECT_GT(withCoin, 0);
    EXPECT_LT(withCoin, levels);
}

TEST_F(ShippedLevels, TimesFollowTheWaterPaceAndThreeStarsAskForQuickPlay) {
    for (const auto& level : allLevels()) {
        SCOPED_TRACE(nameOf(*level));
        const BoardSolver::Solution best = BoardSolver::solve(*level);
        ASSERT_TRUE(best.found);
        const double time = level->totalTime;
        const double waterPace = kWaterAtStart + kWaterPerPiece * best.finishStep;
        // Keeping just ahead of the water finishes the level with a water step to spare.
        EXPECT_GE(time, waterPace + kWaterPerPiece);
        // The fastest play keeps more than 79 % of the clock...
        const double fastest = std::ceil(kValve + kFill * (best.finishStep + 1) + kFastestTap * best.taps);
        EXPECT_GT((time - fastest) / time, kThreeStarsLeft);
        // ...but the water's own pace does not.
        EXPECT_LT((1 - kThreeStarsLeft) * time, waterPace);
    }
}

TEST_F(ShippedLevels, TheWorldsGrowHarder) {
    std::vector<double> meanWay, windowPerTap;
    std::vector<std::set<unsigned>> kinds(3);
    std::vector<int> locks(3, 0);
    for (std::size_t w = 0; w < 3; ++w) {
        double way = 0, window = 0;
        for (const auto& level : data->allWorlds[w]->levels) {
            const BoardSolver::Solution best = BoardSolver::solve(*level);
            ASSERT_TRUE(best.found);
            way += best.finishStep;
            window += ((1 - kThreeStarsLeft) * level->totalTime - kValve - kFill * (best.finishStep + 1)) /
                      std::max(1u, best.taps);
            for (const auto& row : level->tileDatas)
                for (const auto& t : row) {
                    kinds[w].insert(t->type);
                    locks[w] += t->isLocked;
                }
        }
        meanWay.push_back(way / data->allWorlds[w]->levels.size());
        windowPerTap.push_back(window / data->allWorlds[w]->levels.size());
    }
    // World 0 teaches with straights, bends and T-crosses, and no locks.
    EXPECT_EQ(kinds[0], (std::set<unsigned>{T::PIPE_T_CROSS, T::PIPE_L, T::PIPE_STRAIGHT, T::PIPE_START,
                                            T::PIPE_FINISH, T::BLANK, T::PIPE_COINED}));
    EXPECT_EQ(locks[0], 0);
    // Then locked pieces, dead ends and double pieces, then four-ways.
    EXPECT_GT(locks[1], 0);
    EXPECT_TRUE(kinds[1].count(T::PIPE_DEAD_END) && kinds[1].count(T::PIPE_DOUBLE_STRAIGHT) &&
                kinds[1].count(T::PIPE_DOUBLE_L));
    EXPECT_TRUE(kinds[2].count(T::PIPE_FOUR_WAY));
    // Longer ways and less time per tap, world after world.
    EXPECT_LT(meanWay[0], meanWay[1]);
    EXPECT_LT(meanWay[1], meanWay[2]);
    EXPECT_GT(windowPerTap[0], windowPerTap[1]);
    EXPECT_GT(windowPerTap[1], windowPerTap[2]);
}

// ---------------------------------------------------------------- the world map's path

// The map's pieces by their views: the local sides a piece fills from, and where the water goes.
bool fillsFrom(unsigned type, unsigned rot, int realSide) {
    const int local = D::realToLocal(realSide, rot);
    switch (type) {
        case T::PIPE_START:
        case T::PIPE_WORLD_UNLOCK:
        case T::PIPE_DOUBLE_STRAIGHT:
        case T::PIPE_DOUBLE_L:
            return true;
        case T::PIPE_L:
            return local == D::LEFT || local == D::DOWN;
        case T::PIPE_STRAIGHT:
            return local == D::UP || local == D::DOWN;
        case T::PIPE_LEVEL:
            return local == D::LEFT || local == D::RIGHT;
        case T::PIPE_FINISH:
            return local == D::UP;
        default:
            return false;
    }
}

int leavesBy(unsigned type, unsigned rot, int realSide) {
    const int local = D::realToLocal(realSide, rot);
    int out = -1;
    switch (type) {
        case T::PIPE_START:
            return D::localToReal(D::DOWN, rot);
        case T::PIPE_WORLD_UNLOCK:  // straight through the bottle
        case T::PIPE_DOUBLE_STRAIGHT:
        case T::PIPE_STRAIGHT:
        case T::PIPE_LEVEL:
            return D::opposite(realSide);
        case T::PIPE_L:
            out = local == D::LEFT ? D::DOWN : D::LEFT;
            break;
        case T::PIPE_DOUBLE_L:
            out = local == D::LEFT    ? D::UP
                  : local == D::UP    ? D::LEFT
                  : local == D::RIGHT ? D::DOWN
                                      : D::RIGHT;
            break;
        default:
            return -1;
    }
    return D::localToReal(out, rot);
}

struct MapPath {
    std::vector<std::shared_ptr<LevelSelectTileDataVO>> pipes;
    std::vector<int> levelCounts;
    int entrySide(int p) const {
        const auto& dic = pipes[static_cast<std::size_t>(p)]->directionDic;
        auto it = dic.find(p);
        return it == dic.end() ? D::LEFT : it->second;  // the chain enters from the left without one
    }
    int nodeOf(int w, int l) const {
        for (std::size_t p = 0; p < pipes.size(); ++p)
            if (pipes[p]->type == T::PIPE_LEVEL && pipes[p]->worldId == w && pipes[p]->levelId == l)
                return static_cast<int>(p);
        return -1;
    }
    // Where the map's water stops with the last unlocked level (w, l) and `finished` levels
    // finished, counted in order from world 0 level 0: the water chain's stop rules.
    int stop(int w, int l, int finished) const {
        for (std::size_t p = 0; p < pipes.size(); ++p) {
            const auto& e = *pipes[p];
            if (e.type == T::PIPE_LEVEL) {
                const int last = levelCounts[static_cast<std::size_t>(e.worldId)] - 1;
                int place = e.levelId;
                for (int k = 0; k < e.worldId; ++k) place += levelCounts[static_cast<std::size_t>(k)];
                if (e.worldId >= w && e.levelId >= l && (e.levelId < last || place >= finished))
                    return static_cast<int>(p);
            }
            if (e.type == T::PIPE_WORLD_UNLOCK && e.worldId > w) return static_cast<int>(p);
        }
        return static_cast<int>(pipes.size());
    }
};

struct ShippedMap : ShippedLevels {
    MapPath path;
    void SetUp() override {
        ShippedLevels::SetUp();
        ASSERT_TRUE(data->levelSelect);
        path.pipes = data->levelSelect->sortedPipes;
        for (const auto& w : data->allWorlds) path.levelCounts.push_back(static_cast<int>(w->levels.size()));
        ASSERT_FALSE(path.pipes.empty());
    }
};

TEST_F(ShippedMap, TheWaterRunsFromTheStartThroughEveryPieceIntoItsNeighbour) {
    ASSERT_EQ(path.pipes[0]->type, T::PIPE_START);
    std::map<std::pair<int, int>, std::set<std::uint32_t>> idsAt;
    std::map<std::uint32_t, std::set<std::pair<int, int>>> cellsOf;
    for (std::size_t p = 0; p < path.pipes.size(); ++p) {
        const auto& e = *path.pipes[p];
        SCOPED_TRACE("position " + std::to_string(p));
        ASSERT_TRUE(e.rowIndex >= 0 && e.rowIndex < 49 && e.columnIndex >= 0 && e.columnIndex < 6);
        idsAt[{e.rowIndex, e.columnIndex}].insert(e.id);
        cellsOf[e.id].insert({e.rowIndex, e.columnIndex});
        const int in = path.entrySide(static_cast<int>(p));
        ASSERT_TRUE(fillsFrom(e.type, e.rotationMultiplier, in)) << "type " << e.type << " from side " << in;
        if (TileTypes::isDouble(e.type)) {
            // Listed at both positions with identical content, through its two channels.
            const int other = static_cast<int>(p) == e.index1 ? e.index2 : e.index1;
            ASSERT_TRUE(e.index1 < e.index2 &&
                        (e.index1 == static_cast<int>(p) || e.index2 == static_cast<int>(p)));
            const auto& o = *path.pipes[static_cast<std::size_t>(other)];
            EXPECT_TRUE(o.type == e.type && o.rowIndex == e.rowIndex && o.columnIndex == e.columnIndex &&
                        o.rotationMultiplier == e.rotationMultiplier && o.index1 == e.index1 &&
                        o.index2 == e.index2 && o.direction1 == e.direction1 &&
                        o.direction2 == e.direction2 && o.id == e.id);
            if (static_cast<int>(p) == e.index2) {
                const int firstIn = e.direction1,
                          firstOut = leavesBy(e.type, e.rotationMultiplier, e.direction1);
                EXPECT_NE(in, firstIn);
                EXPECT_NE(in, firstOut);
            }
        } else {
            EXPECT_EQ(e.index1, static_cast<int>(p));
            EXPECT_EQ(e.index2, 0);
        }
        if (p + 1 == path.pipes.size()) break;
        const int out = leavesBy(e.type, e.rotationMultiplier, in);
        ASSERT_GE(out, 0);
        const auto& next = *path.pipes[p + 1];
        // Rows count from the bottom of the map: UP is one row higher.
        const int row = e.rowIndex + (out == D::UP ? 1 : out == D::DOWN ? -1 : 0);
        const int column = e.columnIndex + (out == D::RIGHT ? 1 : out == D::LEFT ? -1 : 0);
        ASSERT_EQ(std::make_pair(next.rowIndex, next.columnIndex), std::make_pair(row, column));
        ASSERT_EQ(path.entrySide(static_cast<int>(p + 1)), D::opposite(out));
    }
    // No crossings but through double pieces, and one id per physical pipe.
    for (const auto& [cell, ids] : idsAt) EXPECT_EQ(ids.size(), 1u) << cell.first << "," << cell.second;
    for (const auto& [id, cells] : cellsOf) EXPECT_EQ(cells.size(), 1u) << "id " << id;
}

TEST_F(ShippedMap, LevelNodesAndGatesStandInOrderInTheirBands) {
    const int firstRow[3] = {0, 17, 33}, lastRow[3] = {16, 32, 48};
    std::vector<std::pair<int, int>> nodes, expected;
    std::vector<int> nodePositions;
    for (int w = 0; w < 3; ++w)
        for (int l = 0; l < path.levelCounts[static_cast<std::size_t>(w)]; ++l) expected.push_back({w, l});
    std::vector<int> gates;
    for (std::size_t p = 0; p < path.pipes.size(); ++p) {
        const auto& e = *path.pipes[p];
        if (e.type == T::PIPE_LEVEL) {
            nodes.push_back({e.worldId, e.levelId});
            nodePositions.push_back(static_cast<int>(p));
            EXPECT_TRUE(e.rowIndex >= firstRow[e.worldId] && e.rowIndex <= lastRow[e.worldId])
                << "the node of world " << e.worldId << " level " << e.levelId << " is outside its band";
        }
        if (e.type == T::PIPE_WORLD_UNLOCK) gates.push_back(static_cast<int>(p));
        // The divider headers on the right of rows 16/17, 32/33 and 48 stay clear.
        const bool header = e.columnIndex > 2 && (e.rowIndex == 16 || e.rowIndex == 17 || e.rowIndex == 32 ||
                                                  e.rowIndex == 33 || e.rowIndex == 48);
        EXPECT_FALSE(header) << "position " << p;
    }
    EXPECT_EQ(nodes, expected);
    // Level nodes a few pieces apart.
    for (std::size_t k = 1; k < nodePositions.size(); ++k) {
        EXPECT_GE(nodePositions[k] - nodePositions[k - 1], 2);
        if (nodes[k].first == nodes[k - 1].first) {
            EXPECT_LE(nodePositions[k] - nodePositions[k - 1], 8);
        }
    }
    // One gate in front of worlds 1 and 2, in columns 0 to 2, asking for stars but at most three
    // a level before it; none for a fourth world.
    ASSERT_EQ(gates.size(), 2u);
    int before = 0;
    for (int w = 1; w <= 2; ++w) {
        before += path.levelCounts[static_cast<std::size_t>(w - 1)];
        const auto& g = *path.pipes[static_cast<std::size_t>(gates[static_cast<std::size_t>(w - 1)])];
        EXPECT_EQ(g.worldId, w);
        EXPECT_LE(g.columnIndex, 2);
        EXPECT_GT(g.totalStarInput, 0);
        EXPECT_LE(g.totalStarInput, 3 * before);
        EXPECT_GT(gates[static_cast<std::size_t>(w - 1)],
                  path.nodeOf(w - 1, path.levelCounts[static_cast<std::size_t>(w - 1)] - 1));
        EXPECT_LT(gates[static_cast<std::size_t>(w - 1)], path.nodeOf(w, 0));
    }
}

TEST_F(ShippedMap, TheMapsWaterStopsAtEveryLevelInTurnThenAtTheGates) {
    int finished = 0;
    for (int w = 0; w < 3; ++w) {
        const int count = path.levelCounts[static_cast<std::size_t>(w)];
        for (int l = 0; l < count; ++l, ++finished)
            EXPECT_EQ(path.stop(w, l, finished), path.nodeOf(w, l)) << "world " << w << " level " << l;
        // The world's last level finished: the water runs on to the next gate, which it stops at
        // until the world opens; after the very last level it runs to the end of the path.
        const int stop = path.stop(w, count - 1, finished);
        if (w < 2) {
            ASSERT_LT(stop, static_cast<int>(path.pipes.size()));
            EXPECT_EQ(path.pipes[static_cast<std::size_t>(stop)]->type, T::PIPE_WORLD_UNLOCK);
            EXPECT_EQ(path.pipes[static_cast<std::size_t>(stop)]->worldId, w + 1);
        } else {
            EXPECT_EQ(stop, static_cast<int>(path.pipes.size()));
        }
    }
}

}  // namespace
}  // namespace qm
