// Engine benchmarks: a flow-graph rebuild of a full board, and a whole level run on the
// virtual clock with a simulated board answering the engine.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "GameConfig.h"
#include "modules/level/controller/BootstrapLevel.h"
#include "modules/level/controller/events/GameEngineEvent.h"
#include "modules/level/controller/events/GameEngineTimerEvent.h"
#include "modules/level/core/PathFinder.h"
#include "modules/level/model/TileTypes.h"
#include "modules/pipe/controller/events/PipeEvent.h"
#include "modules/powerup/controller/BootstrapPowerUp.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/framework/Context.h"

namespace {

using namespace qm;

struct Cell {
    unsigned type;
    unsigned rotation;
};

// A full 6 x 8 board: one snake from the start (top left) through every cell to the finish
// (bottom left), rows alternating right and left.
std::vector<std::vector<Cell>> snake() {
    std::vector<std::vector<Cell>> cells(8, std::vector<Cell>(6, {TileTypes::PIPE_STRAIGHT, 1}));
    for (unsigned r = 0; r < 8; ++r) {
        const bool rightwards = r % 2 == 0;
        cells[r][rightwards ? 5 : 0] = {TileTypes::PIPE_L, rightwards ? 0u : 3u};
        cells[r][rightwards ? 0 : 5] = {TileTypes::PIPE_L, rightwards ? 2u : 1u};
    }
    cells[0][0] = {TileTypes::PIPE_START, 3};
    cells[7][0] = {TileTypes::PIPE_FINISH, 1};
    return cells;
}

std::shared_ptr<LevelDataVO> snapshotOf(const std::vector<std::vector<Cell>>& cells,
                                        const std::vector<FilledFlags>* filled = nullptr) {
    auto level = std::make_shared<LevelDataVO>();
    level->worldId = 1;
    level->rowCount = 8;
    level->columnCount = 6;
    level->totalTime = 90;
    level->totalPoint = 5000;
    for (unsigned r = 0; r < 8; ++r) {
        LevelDataVO::TileRow row;
        for (unsigned c = 0; c < 6; ++c) {
            auto t = std::make_shared<TileDataVO>();
            t->rowIndex = static_cast<int>(r);
            t->columnIndex = static_cast<int>(c);
            t->type = cells[r][c].type;
            t->rotationMultiplier = cells[r][c].rotation;
            if (filled) t->filledDirections = (*filled)[r * 6 + c];
            row.push_back(t);
        }
        level->tileDatas.push_back(std::move(row));
    }
    return level;
}

void BM_FlowGraphRebuildFullBoard(benchmark::State& state) {
    plat::Log::setEcho(false);
    auto cells = snake();
    cells[3][2].rotation = 0;  // one piece turned across: the search stops half way, as in play
    auto snapshot = snapshotOf(cells);
    PathFinder graph;
    graph.Initialize(8, 6);
    for (auto _ : state) {
        graph.updateNodes(*snapshot);
        graph.createSearchQueue();
        benchmark::DoNotOptimize(graph.getNodesByStep());
    }
    plat::Log::setEcho(true);
}
BENCHMARK(BM_FlowGraphRebuildFullBoard)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_FlowGraphRebuildSolvedBoard(benchmark::State& state) {
    plat::Log::setEcho(false);
    auto snapshot = snapshotOf(snake());
    PathFinder graph;
    graph.Initialize(8, 6);
    for (auto _ : state) {
        graph.updateNodes(*snapshot);
        graph.createSearchQueue();
        benchmark::DoNotOptimize(graph.endNodeFound);
    }
    plat::Log::setEcho(true);
}
BENCHMARK(BM_FlowGraphRebuildSolvedBoard)->Repetitions(9)->ReportAggregatesOnly(true);

// The pieces: a fill request reports "started" at once and "filled" 400 ms later.
class SimulatedBoard : public plat::Trackable {
  public:
    SimulatedBoard(plat::Context& context, std::vector<std::vector<Cell>> cells)
        : _context(context), _cells(std::move(cells)), _filled(48), _filling(48, false) {
        context.eventDispatcher().addEventListener(PipeEvent::FILL_PIPE, this, &SimulatedBoard::onFill);
    }
    ~SimulatedBoard() override {
        _context.eventDispatcher().removeListenersOf(this);
        plat::Clock::main().cancelAll(this);
    }
    void sendSnapshot() {
        GameEngineEvent update(GameEngineEvent::UPDATE_LEVEL_DATA, snapshotOf(_cells, &_filled));
        _context.dispatch(update);
    }
    std::vector<std::vector<Cell>>& cells() { return _cells; }
    int fills = 0;

  private:
    void onFill(PipeEvent& e) {
        const int at = e.rowIndex() * 6 + e.columnIndex();
        if (at < 0 || at >= 48 || _filling[static_cast<std::size_t>(at)]) return;
        _filling[static_cast<std::size_t>(at)] = true;
        const int row = e.rowIndex(), column = e.columnIndex(), side = e.realDirection();
        plat::Clock::main().callLater(
            400,
            [this, at, row, column, side] {
                _filled[static_cast<std::size_t>(at)] = {true, true, true, true};
                ++fills;
                PipeEvent done(PipeEvent::PIPE_FILLED, row, column, -1, _filled[static_cast<std::size_t>(at)],
                               side);
                _context.dispatch(done);
            },
            this, this);
        PipeEvent started(PipeEvent::PIPE_STARTED_TO_FILL, row, column, -1);
        _context.dispatch(started);
    }

    plat::Context& _context;
    std::vector<std::vector<Cell>> _cells;
    std::vector<FilledFlags> _filled;
    std::vector<bool> _filling;
};

// One level from the play screen's start events through 90 s of game time in 16 ms frames; a
// piece is turned every two seconds (a snapshot and a rebuild each time).
int runLevel(double gameMs) {
    plat::Clock::main().reset();
    GameConfig::resetForLaunch();
    plat::Context context;
    context.commandMap().execute<BootstrapLevel>();
    context.commandMap().execute<BootstrapPowerUp>();
    auto cells = snake();
    cells[7][0].rotation = 0;  // the finish is turned away: the water runs on the timer
    SimulatedBoard board(context, cells);
    GameEngineEvent init(GameEngineEvent::LEVEL_INITIALIZED, snapshotOf(board.cells()));
    context.dispatch(init);
    GameEngineTimerEvent start(GameEngineTimerEvent::START_TIMER);
    context.dispatch(start);
    board.sendSnapshot();
    double nextTurn = 2000;
    plat::Clock& clock = plat::Clock::main();
    while (clock.now() < gameMs) {
        clock.advance(16);
        if (clock.now() >= nextTurn) {
            nextTurn += 2000;
            Cell& spare = board.cells()[7][0];
            spare.rotation = (spare.rotation + 1) % 4;
            if (spare.rotation == 1) spare.rotation = 2;  // keep it turned away
            board.sendSnapshot();
        }
    }
    return board.fills;
}

void BM_LevelRun90Seconds(benchmark::State& state) {
    plat::Log::setEcho(false);
    int fills = 0;
    for (auto _ : state) fills = runLevel(90000);
    state.counters["pieces_filled"] = fills;
    plat::Log::setEcho(true);
}
BENCHMARK(BM_LevelRun90Seconds)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
