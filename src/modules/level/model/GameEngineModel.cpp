#include "modules/level/model/GameEngineModel.h"

#include <algorithm>
#include <limits>
#include <string>

#include "GameConfig.h"
#include "modules/level/controller/events/GameEngineEvent.h"
#include "modules/level/controller/events/GameEngineTimerEvent.h"
#include "modules/level/controller/events/HurryUpEvent.h"
#include "modules/level/model/TileTypes.h"
#include "modules/level/model/vo/HurryUpEventDataVO.h"
#include "modules/level/model/vo/LevelFinishDataVO.h"
#include "modules/pipe/controller/events/PipeEvent.h"
#include "modules/powerup/controller/events/PowerUpEvent.h"
#include "modules/powerup/model/PowerUpTypes.h"
#include "modules/sound/controller/events/SoundEvent.h"
#include "platform/core/Log.h"
#include "platform/framework/Context.h"

namespace qm {

namespace {
const std::string kTimerRunOut = "sounds/Timer_Run_out.mp3";
const std::string kRushEffect = "sounds/Rush_Effect.mp3";
const std::string kSteam = "sounds/Steam.mp3";

// The flow graph's board preview goes to the debug output.
std::shared_ptr<PathFinder> newPathFinder() {
    return std::make_shared<PathFinder>([](const std::string& line) { plat::Log::line(line); });
}
}  // namespace

GameEngineModel::GameEngineModel(plat::Context& context)
    : _context(context), _pathFinder(newPathFinder()) {}

GameEngineModel::~GameEngineModel() {
    cancelRunCalls();
    plat::Clock::main().cancelAll(this);
}

void GameEngineModel::dispatch(plat::Event& e) {
    _context.dispatch(e);
}

// ---------------------------------------------------------------- handler bookkeeping

plat::Timer* GameEngineModel::timerOf(Handler h) const {
    switch (h) {
        case LEVEL:
            return _levelTimer.get();
        case WATER:
            return _waterFlowTimer.get();
        case CYAN:
            return _cyanTimer.get();
    }
    return nullptr;
}

void GameEngineModel::syncHandler(Handler h) {
    plat::Timer* timer = timerOf(h);
    const bool shouldHear = timer && _wanted[h] && !_isPaused;
    if (!timer) {
        _heard[h] = false;
        return;
    }
    if (shouldHear == _heard[h]) return;
    _heard[h] = shouldHear;
    switch (h) {
        case LEVEL:
            if (shouldHear)
                timer->addEventListener(plat::TimerEvent::TIMER, this, &GameEngineModel::levelTimerTick);
            else
                timer->removeEventListener(plat::TimerEvent::TIMER, this, &GameEngineModel::levelTimerTick);
            break;
        case WATER:
            if (shouldHear)
                timer->addEventListener(plat::TimerEvent::TIMER, this, &GameEngineModel::waterFlowTimerTick);
            else
                timer->removeEventListener(plat::TimerEvent::TIMER, this,
                                           &GameEngineModel::waterFlowTimerTick);
            break;
        case CYAN:
            if (shouldHear)
                timer->addEventListener(plat::TimerEvent::TIMER, this,
                                        &GameEngineModel::cyanOverlayFillTriggerer);
            else
                timer->removeEventListener(plat::TimerEvent::TIMER, this,
                                           &GameEngineModel::cyanOverlayFillTriggerer);
            break;
    }
}

void GameEngineModel::syncHandlers() {
    syncHandler(LEVEL);
    syncHandler(WATER);
    syncHandler(CYAN);
}

void GameEngineModel::attach(Handler h) {
    _wanted[h] = true;
    syncHandler(h);
}

void GameEngineModel::detach(Handler h) {
    _wanted[h] = false;
    syncHandler(h);
}

bool GameEngineModel::isLevelClockHeard() const {
    return _levelTimer &&
           _levelTimer->hasListener(plat::TimerEvent::TIMER, const_cast<GameEngineModel*>(this),
                                    &GameEngineModel::levelTimerTick);
}
bool GameEngineModel::isWaterTimerHeard() const {
    return _waterFlowTimer &&
           _waterFlowTimer->hasListener(plat::TimerEvent::TIMER, const_cast<GameEngineModel*>(this),
                                        &GameEngineModel::waterFlowTimerTick);
}
bool GameEngineModel::isCyanTimerHeard() const {
    return _cyanTimer && _cyanTimer->hasListener(plat::TimerEvent::TIMER, const_cast<GameEngineModel*>(this),
                                                 &GameEngineModel::cyanOverlayFillTriggerer);
}

void GameEngineModel::dropTimer(std::unique_ptr<plat::Timer>& timer) {
    if (!timer) return;
    timer->stop();
    // Safe from inside the timer's own tick: the timer and the bus guard against that.
    timer.reset();
}

// ---------------------------------------------------------------- run calls (undo steps)

void GameEngineModel::scheduleRunCall(double delayMs, std::function<void()> fn) {
    auto call = std::make_shared<RunCall>();
    call->remaining = delayMs;
    call->fn = std::move(fn);
    _runCalls.push_back(call);
    if (_isPaused) return;  // held until the resume
    plat::Clock& clock = plat::Clock::main();
    call->due = clock.now() + delayMs;
    std::weak_ptr<RunCall> weak = call;
    call->id = clock.callLater(
        delayMs,
        [this, weak] {
            auto c = weak.lock();
            if (!c) return;
            std::erase(_runCalls, c);
            c->fn();
        },
        this, this);
}

void GameEngineModel::holdRunCalls() {
    plat::Clock& clock = plat::Clock::main();
    for (auto& call : _runCalls) {
        if (!call->id) continue;
        call->remaining = std::max(0.0, call->due - clock.now());
        clock.cancel(call->id);
        call->id = 0;
    }
}

void GameEngineModel::releaseRunCalls() {
    auto held = std::move(_runCalls);
    _runCalls.clear();
    for (auto& call : held) {
        if (call->id) {
            _runCalls.push_back(call);
            continue;
        }
        scheduleRunCall(call->remaining, std::move(call->fn));
    }
}

void GameEngineModel::cancelRunCalls() {
    for (auto& call : _runCalls)
        if (call->id) plat::Clock::main().cancel(call->id);
    _runCalls.clear();
}

// ---------------------------------------------------------------- level flow

void GameEngineModel::levelInitialize(std::shared_ptr<LevelDataVO> levelData) {
    if (!levelData) {
        plat::Log::line("GameEngineModel: a level initialisation without a level record was ignored");
        return;
    }
    _currentLevelId = static_cast<int>(levelData->levelIndex);
    _currentWorldId = static_cast<int>(levelData->worldId);
    _currentLevelData = levelData;
    TOTAL_LEVEL_TIME = levelData->totalTime;
    reset();
    if (!GameConfig::isEditorMode) updateNodes(levelData);
}

void GameEngineModel::reset() {
    _pathFinder = newPathFinder();
    // A record from a damaged save may claim a board far larger than the tiles it holds; the
    // graph never needs cells that the record has no tiles for.
    const LevelDataVO& level = *_currentLevelData;
    std::size_t heldColumns = 0;
    for (const auto& row : level.tileDatas) heldColumns = std::max(heldColumns, row.size());
    unsigned rows = level.rowCount;
    unsigned columns = level.columnCount;
    if (rows > level.tileDatas.size() || columns > heldColumns) {
        rows = static_cast<unsigned>(std::min<std::size_t>(rows, level.tileDatas.size()));
        columns = static_cast<unsigned>(std::min<std::size_t>(columns, heldColumns));
        plat::Log::line("GameEngineModel: a level record of " + std::to_string(level.rowCount) + " x " +
                        std::to_string(level.columnCount) + " holds " + std::to_string(rows) + " x " +
                        std::to_string(columns) + " tiles; the graph takes that size");
    }
    _pathFinder->Initialize(rows, columns);
    _pipeQueueForCyanOverlayAnims.clear();
    _isGameStarted = true;
    _isQuickFinishActive = false;
    _isQuickFinishedPauseByUser = false;
    _isRushModeActivated = false;
    _isUserWarned = false;
    _isLevelFinished = false;
    _isFreezePowerUpActive = false;
    _isUndoPowerUpActive = false;
    _isRewardCollected = false;
    _isPaused = false;
    _isCyanReplayActive = false;
    _freezeHoldsRush = false;
    _lastFilledPipeStep = -1;
    _levelTimecounter = 0;
    _waterFlowTimeCounter = 0;
    _defaultPipeAnimIntervalForWaterFlow = GameConfig::DEFAULT_PIPE_ANIM_INTERVAL;
    for (Handler h : {LEVEL, WATER, CYAN}) {
        detach(h);
        _heard[h] = false;
    }
    dropTimer(_levelTimer);
    dropTimer(_waterFlowTimer);
    dropTimer(_cyanTimer);
    // The previous run's freeze and undo steps end with it.
    dropTimer(freezeTimer);
    cancelRunCalls();
}

void GameEngineModel::updateNodes(std::shared_ptr<LevelDataVO> levelData) {
    if (!_isGameStarted || !levelData) return;
    _currentLevelData = levelData;
    auto graph = _pathFinder;
    graph->updateNodes(*levelData);
    graph->createSearchQueue();
    if (!graph->endNodeFound) return;
    if (_isPaused) {
        // The water waits for the resume, which turns the quick finish on.
        _isQuickFinishedPauseByUser = true;
    } else {
        _isQuickFinishActive = true;
        checkNodeIfItIsAvailableForAnimation();
    }
    if (GameConfig::isEditorMode || !_isGameStarted || graph != _pathFinder) return;
    PipeEvent lockAll(PipeEvent::LOCK_ALL_PIPES, -1, -1, -1);
    dispatch(lockAll);
    GameEngineEvent found(GameEngineEvent::END_NODE_FINDED);
    dispatch(found);
}

bool GameEngineModel::isLevelUndecided() const {
    return _isGameStarted && !_isLevelFinished && !(_pathFinder && _pathFinder->endNodeFound);
}

void GameEngineModel::startTimers() {
    dropTimer(_levelTimer);
    dropTimer(_waterFlowTimer);
    _heard[LEVEL] = _heard[WATER] = false;
    // Unbounded: a long pause only detaches the handlers, and the clock must still tick after it.
    _levelTimecounter = 0;
    _levelTimer = std::make_unique<plat::Timer>(LEVEL_TICK_MS, 0);
    attach(LEVEL);
    _levelTimer->start();
    _waterFlowTimeCounter = 0;
    _waterFlowTimer = std::make_unique<plat::Timer>(WATER_TICK_MS, 0);
    attach(WATER);
    _waterFlowTimer->start();
}

void GameEngineModel::levelTimerTick(plat::Event&) {
    if (!_isGameStarted) return;
    ++_levelTimecounter;
    const std::uint32_t remaining =
        TOTAL_LEVEL_TIME > _levelTimecounter ? TOTAL_LEVEL_TIME - _levelTimecounter : 0;
    _timeData = std::make_shared<GameEngineTimeDataVO>();
    _timeData->timerCount = remaining;
    GameEngineTimerEvent update(GameEngineTimerEvent::UPDATE_TIME, _timeData);
    dispatch(update);
    if (!_isGameStarted) return;
    if (remaining < 6) {
        SoundEvent sound(SoundEvent::PLAY, kTimerRunOut, 1);
        dispatch(sound);
    }
    if (remaining == 0 && _isGameStarted && !_isRushModeActivated) outOfTimeOccurrence();
}

void GameEngineModel::waterFlowTimerTick(plat::Event&) {
    if (!_isGameStarted) return;
    ++_waterFlowTimeCounter;
    if (_waterFlowTimeCounter < GameConfig::DELAY_FOR_FIRST_ANIMATION_START) return;
    if (_defaultPipeAnimIntervalForWaterFlow == 0 ||
        _waterFlowTimeCounter % _defaultPipeAnimIntervalForWaterFlow != 0)
        return;
    if (!_isQuickFinishActive) checkNodeIfItIsAvailableForAnimation();
    if (_isRushModeActivated && _isGameStarted) {
        SoundEvent sound(SoundEvent::PLAY, kRushEffect);
        dispatch(sound);
    }
}

void GameEngineModel::checkNodeIfItIsAvailableForAnimation() {
    auto graph = _pathFinder;  // kept alive for the step, whatever the handlers do
    const StepList* steps = graph->getNodesByStep();
    if (!steps) return;
    // The step's nodes, taken before any event goes out.
    std::vector<PathNode*> order;
    for (std::size_t s = 0; s < steps->size(); ++s)
        for (PathNode* node : (*steps)[s]) order.push_back(node);

    bool filled = false;
    for (PathNode* node : order) {
        if (!_isGameStarted || graph != _pathFinder) return;  // the run ended inside a handler
        if (node->areAllConnectionsFilled()) continue;
        if (graph->isStartNode(node)) {
            const SideList& entry = node->inputDirByStepValue(0);
            fillPipe(*node, entry.empty() ? PathFinder::startSide(*node) : entry[0]);
            filled = true;
            _isUserWarned = false;
            continue;
        }
        for (int d = 0; d < 4; ++d) {
            const PathNode* parent = node->parentNodesByDir[static_cast<std::size_t>(d)];
            if (!parent || !parent->isConnectedSideFilled(PathFinder::convertOutputToInput(d))) continue;
            if (node->isConnectedSideFilled(d)) continue;
            fillPipe(*node, d);
            filled = true;
            _isUserWarned = false;
            HurryUpEvent stop(HurryUpEvent::STOP);
            dispatch(stop);
            if (!_isGameStarted || graph != _pathFinder) return;
        }
    }
    if (!_isGameStarted || graph != _pathFinder) return;
    if (_isRushModeActivated && !filled) {
        rushFailure();
        return;
    }
    if (graph->endNodeFound || filled) return;
    if (_isUserWarned) {
        failure();
        return;
    }
    _isUserWarned = true;
    auto data = std::make_shared<HurryUpEventDataVO>();
    data->nodes = graph->getNextAvailableNodes();
    HurryUpEvent start(HurryUpEvent::START, data);
    dispatch(start);
}

void GameEngineModel::fillPipe(const PathNode& node, int realSide) {
    if (node.areAllConnectionsFilled()) return;
    PipeEvent fill(PipeEvent::FILL_PIPE, node.row(), node.column(), realSide);
    dispatch(fill);
    if (_isRushModeActivated) {
        PipeEvent cyan(PipeEvent::PLAY_CYAN_ANIM, node.row(), node.column(), realSide);
        dispatch(cyan);
    }
}

void GameEngineModel::failure() {
    GameEngineEvent exploded(GameEngineEvent::PIPES_EXPLODED);
    dispatch(exploded);
    PipeEvent lockAll(PipeEvent::LOCK_ALL_PIPES, -1, -1, -1);
    dispatch(lockAll);
    auto finish = std::make_shared<LevelFinishDataVO>();
    finish->finishType = LevelFinishTypes::FAILED;
    GameEngineEvent complete(GameEngineEvent::LEVEL_COMPLETED, nullptr, finish);
    dispatch(complete);
}

void GameEngineModel::rushFailure() {
    if (const StepList* steps = _pathFinder->getNodesByStep()) {
        // A last filled step beyond the current step list (after a rebuild) has nothing to throw.
        for (const CellSides& cell : cellsAtStep(*steps, _lastFilledPipeStep)) {
            PipeEvent explode(PipeEvent::EXPLODE, cell.row, cell.column, -1);
            dispatch(explode);
        }
    }
    failure();
}

void GameEngineModel::updatePipeStatusByType(const std::string& type, int rowIndex, int columnIndex,
                                             const std::optional<FilledFlags>& filledDirections,
                                             int filledInputDir) {
    if (!_isGameStarted) return;
    auto graph = _pathFinder;
    PathNode* node = graph->GetNodeAt(rowIndex, columnIndex);
    if (!node) return;  // nothing of the graph stands there
    if (type == PipeEvent::PIPE_STARTED_TO_FILL) {
        if (node->tileData) node->tileData->isFillingPeriodActive = false;
        return;
    }
    if (type != PipeEvent::PIPE_FILLED) return;

    if (node->type() == TileTypes::PIPE_COINED) {
        checkForReward();  // may pause the run; the rest of the report runs on that state
        if (!_isGameStarted || graph != _pathFinder) return;
    }
    if (filledDirections && node->tileData) node->tileData->filledDirections = *filledDirections;
    int step = 0;
    if (Directions::isSide(filledInputDir)) {
        const int known = node->stepByInputDir[static_cast<std::size_t>(filledInputDir)];
        if (known != PathNode::NO_STEP) step = known;
    }
    if (graph->isEndNode(node)) detach(LEVEL);
    if (step > _lastFilledPipeStep) _lastFilledPipeStep = step;

    if (graph->endNodeFound && areAllAvailableNodesFilled()) {
        if (_isLevelFinished || GameConfig::isEditorMode) return;
        _isLevelFinished = true;
        auto finish = std::make_shared<LevelFinishDataVO>();
        finish->finishType = LevelFinishTypes::SUCCESSFUL;
        GameEngineEvent complete(GameEngineEvent::LEVEL_COMPLETED, nullptr, finish);
        dispatch(complete);
        return;
    }
    if (_isQuickFinishActive) {
        detach(WATER);
        checkNodeIfItIsAvailableForAnimation();
    }
}

bool GameEngineModel::areAllAvailableNodesFilled() const {
    const StepList* steps = _pathFinder->getNodesByStep();
    if (!steps) return true;
    for (std::size_t s = 0; s < steps->size(); ++s)
        for (const PathNode* node : (*steps)[s])
            for (int side : node->inputDirByStepValue(static_cast<int>(s)))
                if (!node->isConnectedSideFilled(side)) return false;
    return true;
}

void GameEngineModel::finishLevelOperations() {
    detach(WATER);
    detach(LEVEL);
    // A cyan replay still running plays its remaining steps on the finished board (it ends when
    // the board leaves, endCyanReplay); the undo's pending steps end with the run.
    cancelRunCalls();
    _isRushModeActivated = false;
    _isQuickFinishActive = false;
    _isQuickFinishedPauseByUser = false;
    _freezeHoldsRush = false;
    _isLevelFinished = true;
    _isGameStarted = false;
    // A pause does not outlive its run: a freeze it held runs out, and reports nothing to the
    // water once it ends.
    if (_isPaused) {
        _isPaused = false;
        syncHandlers();
        if (_isFreezePowerUpActive && freezeTimer) freezeTimer->start();
    }
    HurryUpEvent stop(HurryUpEvent::STOP);
    dispatch(stop);
}

void GameEngineModel::endCyanReplay() {
    // Only a finished run's replay: a live run's replay leads on to its rush water.
    if (_isGameStarted) return;
    detach(CYAN);
    _pipeQueueForCyanOverlayAnims.clear();
    _isCyanReplayActive = false;
}

void GameEngineModel::playAnimsInOrder() {
    _isQuickFinishActive = true;
}

int GameEngineModel::getNodeInputDirection(int rowIndex, int columnIndex) const {
    const PathNode* node = _pathFinder->GetNodeAt(rowIndex, columnIndex);
    if (!node) return -1;
    for (int d = 0; d < 4; ++d) {
        const PathNode* parent = node->parentNodesByDir[static_cast<std::size_t>(d)];
        if (parent && parent->isConnectedSideFilled(PathFinder::convertOutputToInput(d))) return d;
    }
    return -1;
}

void GameEngineModel::checkForReward() {
    GameEngineEvent check(GameEngineEvent::CHECK_FOR_PIPE_REWARD);
    dispatch(check);
}

int GameEngineModel::currentLevelRemainingTime() const {
    if (TOTAL_LEVEL_TIME <= _levelTimecounter) return 0;
    // A huge stored total time must not turn negative on the way to int.
    auto left = TOTAL_LEVEL_TIME - _levelTimecounter;
    return left > static_cast<decltype(left)>(std::numeric_limits<int>::max())
               ? std::numeric_limits<int>::max()
               : static_cast<int>(left);
}

// ---------------------------------------------------------------- rush mode

std::vector<GameEngineModel::CellSides> GameEngineModel::cellsAtStep(const StepList& steps, int step) {
    std::vector<CellSides> cells;
    for (const PathNode* node : steps.at(step))
        cells.push_back(CellSides{node->row(), node->column(), node->inputDirByStepValue(step)});
    return cells;
}

void GameEngineModel::outOfTimeOccurrence() {
    _isQuickFinishActive = false;
    _isRushModeActivated = true;
    GameEngineEvent rush(GameEngineEvent::RUSH_MODE_ACTIVATED);
    dispatch(rush);
    if (!_isGameStarted) return;
    detach(WATER);
    detach(LEVEL);
    fillAllAvailablePipesWithCyanOverlay();
    startCyanReplay();
}

void GameEngineModel::fillAllAvailablePipesWithCyanOverlay() {
    // Cells and sides are taken now: a rebuild during the replay does not change what is replayed.
    _pipeQueueForCyanOverlayAnims.clear();
    const StepList* steps = _pathFinder->getNodesByStep();
    for (int s = 0; s <= _lastFilledPipeStep; ++s)
        _pipeQueueForCyanOverlayAnims.push_back(
            CyanEntry{s, steps ? cellsAtStep(*steps, s) : std::vector<CellSides>{}});
    _isCyanReplayActive = true;
}

void GameEngineModel::startCyanReplay() {
    if (!_cyanTimer) _cyanTimer = std::make_unique<plat::Timer>(CYAN_TICK_MS, 0);
    attach(CYAN);
    _cyanTimer->start();
}

void GameEngineModel::cyanOverlayFillTriggerer(plat::Event&) {
    if (!_isCyanReplayActive) return;
    if (_pipeQueueForCyanOverlayAnims.empty()) {
        detach(CYAN);
        _isCyanReplayActive = false;
        // After the finish the replay only ends: no water moves on a finished board.
        if (_isGameStarted) allCyanOverlayAnimsPlayed();
        return;
    }
    CyanEntry entry = std::move(_pipeQueueForCyanOverlayAnims.front());
    _pipeQueueForCyanOverlayAnims.pop_front();
    bool first = true;
    for (const CellSides& cell : entry.cells) {
        if (first) {
            SoundEvent sound(SoundEvent::PLAY, kRushEffect);
            dispatch(sound);
            first = false;
        }
        for (int side : cell.sides) {
            PipeEvent cyan(PipeEvent::PLAY_CYAN_ANIM, cell.row, cell.column, side);
            dispatch(cyan);
        }
    }
}

void GameEngineModel::allCyanOverlayAnimsPlayed() {
    checkNodeIfItIsAvailableForAnimation();
    if (!_isGameStarted) return;  // the first rush water step may already have lost the level
    _defaultPipeAnimIntervalForWaterFlow = 1;
    if (_waterFlowTimer) _waterFlowTimer->setDelay(RUSH_WATER_TICK_MS);
    attach(WATER);
}

// ---------------------------------------------------------------- pause and power-ups

void GameEngineModel::togglePause(bool pause) {
    if (!_isGameStarted || pause == _isPaused) return;
    if (pause) {
        _isPaused = true;
        if (_isQuickFinishActive) {
            _isQuickFinishActive = false;
            _isQuickFinishedPauseByUser = true;
        }
        syncHandlers();
        if (freezeTimer) freezeTimer->stop();
        holdRunCalls();
        return;
    }
    _isPaused = false;
    syncHandlers();
    if (_isFreezePowerUpActive && freezeTimer) freezeTimer->start();
    releaseRunCalls();
    if (_isQuickFinishedPauseByUser) {
        _isQuickFinishedPauseByUser = false;
        _isQuickFinishActive = true;
        checkNodeIfItIsAvailableForAnimation();
    }
}

void GameEngineModel::freezePowerUpTrigger() {
    if (_isFreezePowerUpActive) return;
    if (_isRushModeActivated) {
        _isRushModeActivated = false;
        detach(CYAN);
        _freezeHoldsRush = true;
    }
    detach(WATER);
    detach(LEVEL);
    _isFreezePowerUpActive = true;
    dropTimer(freezeTimer);
    freezeTimer = std::make_unique<plat::Timer>(FREEZE_TICK_MS, GameConfig::POWERUP_DEFAULT_FREEZE_TIME);
    freezeTimer->addEventListener(plat::TimerEvent::TIMER_COMPLETE, this, &GameEngineModel::onFreezeComplete);
    if (!_isPaused) freezeTimer->start();
}

void GameEngineModel::onFreezeComplete(plat::Event&) {
    dropTimer(freezeTimer);
    _isFreezePowerUpActive = false;
    PowerUpEvent deactivated(PowerUpEvent::DEACTIVATED, PowerUpTypes::FREEZE, 1);
    dispatch(deactivated);
    if (!_isGameStarted) return;  // the run this freeze belonged to is over
    if (_freezeHoldsRush) {
        _freezeHoldsRush = false;
        _isRushModeActivated = true;
        if (!_pipeQueueForCyanOverlayAnims.empty()) {
            startCyanReplay();
            return;
        }
        // The queue is empty (the rush water runs, or the freeze came after the last entry and
        // before the replay's closing tick): the water timer takes over. From the gap that is
        // the water at its own rhythm; the replay's closing tick, which would have made it rush
        // water, never comes.
        _isCyanReplayActive = false;
        attach(WATER);
        return;
    }
    attach(WATER);
    attach(LEVEL);
}

void GameEngineModel::additionalTimePowerUpTrigger() {
    TOTAL_LEVEL_TIME += GameConfig::POWERUP_DEFAULT_ADDITIONAL_TIME;
    _timeData = std::make_shared<GameEngineTimeDataVO>();
    _timeData->timerCount = static_cast<std::uint32_t>(currentLevelRemainingTime());
    GameEngineTimerEvent update(GameEngineTimerEvent::UPDATE_TIME, _timeData);
    dispatch(update);
    _isQuickFinishActive = false;
    attach(WATER);
}

void GameEngineModel::undo3PowerUpTrigger() {
    const int lowest = std::max(0, _lastFilledPipeStep - 2);
    if (_defaultPipeAnimIntervalForWaterFlow > 0)
        _waterFlowTimeCounter -= _waterFlowTimeCounter % _defaultPipeAnimIntervalForWaterFlow;
    _isUndoPowerUpActive = true;
    HurryUpEvent stop(HurryUpEvent::STOP);
    dispatch(stop);

    const StepList* steps = _pathFinder->getNodesByStep();
    int k = 0;
    for (int s = _lastFilledPipeStep; s >= lowest; --s, ++k) {
        // Cells are addressed by position and looked up again in the graph of the moment they are
        // emptied, so a rebuild in between never leaves a step holding stale nodes.
        std::vector<CellSides> cells = steps ? cellsAtStep(*steps, s) : std::vector<CellSides>{};
        if (!cells.empty()) {
            SoundEvent steam(SoundEvent::PLAY, kSteam, 0.6);
            dispatch(steam);
        }
        scheduleRunCall(GameConfig::UNDO_START_DELAY + k * GameConfig::UNDO_ANIM_DELAY_PER_PIPE,
                        [this, cells = std::move(cells)] { emptyCells(cells); });
    }
    scheduleRunCall(GameConfig::UNDO_START_DELAY + k * GameConfig::UNDO_ANIM_DELAY_PER_PIPE,
                    [this] { _isUndoPowerUpActive = false; });
    _lastFilledPipeStep = lowest - 1;
}

void GameEngineModel::emptyCells(const std::vector<CellSides>& cells) {
    auto graph = _pathFinder;
    for (const CellSides& cell : cells) {
        PathNode* node = graph->GetNodeAt(cell.row, cell.column);
        if (!node) continue;
        for (int side : cell.sides) {
            node->emptyConnectionsByDirection(side);
            PipeEvent empty(PipeEvent::EMPTY_PIPE, cell.row, cell.column, side);
            dispatch(empty);
            if (graph != _pathFinder) return;
        }
    }
}

}  // namespace qm
