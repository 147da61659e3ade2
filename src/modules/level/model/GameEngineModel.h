#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modules/level/core/PathFinder.h"
#include "modules/level/model/Directions.h"
#include "modules/level/model/vo/GameEngineModeDataVO.h"
#include "modules/level/model/vo/GameEngineTimeDataVO.h"
#include "modules/level/model/vo/LevelDataVO.h"
#include "platform/core/Clock.h"
#include "platform/core/Timer.h"
#include "platform/core/Trackable.h"

namespace plat {
class Context;
class Event;
}  // namespace plat

namespace qm {

// Runs the level being played: the level clock, the water, the hurry-up warning, the quick
// finish, rush mode, pause and the power-up effects. It reaches the pieces only through pipe
// events and learns of their fills only from their reports.
//
// Handlers are attached and detached through a thin layer that remembers which of them the run
// wants; a pause takes every one of them off (and stops the freeze and the undo's pending steps)
// without forgetting, and the resume puts back exactly that set.
class GameEngineModel : public plat::Trackable {
  public:
    static constexpr double LEVEL_TICK_MS = 1000;
    static constexpr double WATER_TICK_MS = 1000;
    static constexpr double RUSH_WATER_TICK_MS = 500;
    static constexpr double CYAN_TICK_MS = 150;
    static constexpr double FREEZE_TICK_MS = 1000;

    explicit GameEngineModel(plat::Context& context);
    ~GameEngineModel() override;
    GameEngineModel(const GameEngineModel&) = delete;
    GameEngineModel& operator=(const GameEngineModel&) = delete;

    // Level flow.
    void levelInitialize(std::shared_ptr<LevelDataVO> levelData);
    void updateNodes(std::shared_ptr<LevelDataVO> levelData);
    void startTimers();
    void updatePipeStatusByType(const std::string& type, int rowIndex, int columnIndex,
                                const std::optional<FilledFlags>& filledDirections, int filledInputDir);
    void finishLevelOperations();
    // The board of a finished run has left: a cyan replay still playing on it stops.
    void endCyanReplay();
    void playAnimsInOrder();
    int getNodeInputDirection(int rowIndex, int columnIndex) const;
    void checkForReward();

    int currentLevelRemainingTime() const;
    int currentLevelId() const { return _currentLevelId; }
    int currentWorldId() const { return _currentWorldId; }
    bool isGameStarted() const { return _isGameStarted; }
    // A level runs and is neither won (start joined to finish) nor lost yet.
    bool isLevelUndecided() const;
    bool isRewardCollected() const { return _isRewardCollected; }
    void setIsRewardCollected(bool value) { _isRewardCollected = value; }

    // Pause and power-ups.
    void togglePause(bool pause);
    bool isFreezePowerUpAvailable() const { return !_isFreezePowerUpActive; }
    void freezePowerUpTrigger();
    bool isAdditionalTimePowerUpAvailable() const { return !_isRushModeActivated; }
    void additionalTimePowerUpTrigger();
    bool isUndoPowerUpAvailable() const {
        return _lastFilledPipeStep != -1 && !_isUndoPowerUpActive && !_isRushModeActivated;
    }
    void undo3PowerUpTrigger();

    // State, for the screens and for tests.
    std::uint32_t TOTAL_LEVEL_TIME = 90;
    bool isPaused() const { return _isPaused; }
    bool isQuickFinishActive() const { return _isQuickFinishActive; }
    bool isRushModeActivated() const { return _isRushModeActivated; }
    bool isCyanReplayActive() const { return _isCyanReplayActive; }
    bool isUserWarned() const { return _isUserWarned; }
    bool isLevelFinished() const { return _isLevelFinished; }
    bool isFreezePowerUpActive() const { return _isFreezePowerUpActive; }
    bool isUndoPowerUpActive() const { return _isUndoPowerUpActive; }
    int lastFilledPipeStep() const { return _lastFilledPipeStep; }
    std::uint32_t levelTimeCounter() const { return _levelTimecounter; }
    std::uint32_t waterFlowTimeCounter() const { return _waterFlowTimeCounter; }
    std::uint32_t waterInterval() const { return _defaultPipeAnimIntervalForWaterFlow; }
    const PathFinder* pathFinder() const { return _pathFinder.get(); }
    const std::shared_ptr<LevelDataVO>& currentLevelData() const { return _currentLevelData; }
    const std::shared_ptr<GameEngineTimeDataVO>& timeData() const { return _timeData; }
    // Which tick handlers are attached to their timers right now.
    bool isLevelClockHeard() const;
    bool isWaterTimerHeard() const;
    bool isCyanTimerHeard() const;
    bool isFreezeTimerRunning() const { return freezeTimer && freezeTimer->running(); }

  private:
    enum Handler { LEVEL = 0, WATER = 1, CYAN = 2 };

    // One cell of a replay or undo step: where, and through which entry sides.
    struct CellSides {
        int row;
        int column;
        SideList sides;
    };
    struct CyanEntry {
        int step;
        std::vector<CellSides> cells;
    };
    // A delayed call of the run: cancelled when the run ends, held through a pause.
    struct RunCall {
        plat::CallId id = 0;
        double due = 0;
        double remaining = 0;
        std::function<void()> fn;
    };

    void reset();
    void dispatch(plat::Event& e);
    void dropTimer(std::unique_ptr<plat::Timer>& timer);

    void attach(Handler h);
    void detach(Handler h);
    void syncHandler(Handler h);
    void syncHandlers();
    plat::Timer* timerOf(Handler h) const;

    void levelTimerTick(plat::Event& e);
    void waterFlowTimerTick(plat::Event& e);
    void cyanOverlayFillTriggerer(plat::Event& e);
    void onFreezeComplete(plat::Event& e);

    void checkNodeIfItIsAvailableForAnimation();
    void fillPipe(const PathNode& node, int realSide);
    bool areAllAvailableNodesFilled() const;
    void outOfTimeOccurrence();
    void fillAllAvailablePipesWithCyanOverlay();
    void allCyanOverlayAnimsPlayed();
    void startCyanReplay();
    void rushFailure();
    void failure();
    static std::vector<CellSides> cellsAtStep(const StepList& steps, int step);

    void scheduleRunCall(double delayMs, std::function<void()> fn);
    void holdRunCalls();
    void releaseRunCalls();
    void cancelRunCalls();
    void emptyCells(const std::vector<CellSides>& cells);

    plat::Context& _context;
    std::shared_ptr<PathFinder> _pathFinder;
    std::shared_ptr<LevelDataVO> _currentLevelData;
    GameEngineModeDataVO _modeData;
    int _currentLevelId = -1;
    int _currentWorldId = -1;
    std::unique_ptr<plat::Timer> _levelTimer;
    std::unique_ptr<plat::Timer> _waterFlowTimer;
    std::unique_ptr<plat::Timer> _cyanTimer;
    std::unique_ptr<plat::Timer> freezeTimer;
    std::uint32_t _levelTimecounter = 0;
    std::uint32_t _waterFlowTimeCounter = 0;
    std::uint32_t _defaultPipeAnimIntervalForWaterFlow = 3;
    int _lastFilledPipeStep = -1;
    std::deque<CyanEntry> _pipeQueueForCyanOverlayAnims;
    std::shared_ptr<GameEngineTimeDataVO> _timeData;
    bool _isGameStarted = false;
    bool _isQuickFinishActive = false;
    bool _isQuickFinishedPauseByUser = false;
    bool _isRushModeActivated = false;
    bool _isUserWarned = false;
    bool _isLevelFinished = false;
    bool _isFreezePowerUpActive = false;
    bool _isUndoPowerUpActive = false;
    bool _isRewardCollected = false;

    bool _isPaused = false;
    bool _isCyanReplayActive = false;  // from rush mode's start until the replay's closing tick
    bool _freezeHoldsRush = false;     // a freeze took rush mode off and gives it back at its end
    bool _wanted[3] = {false, false, false};
    bool _heard[3] = {false, false, false};
    std::vector<std::shared_ptr<RunCall>> _runCalls;
};

}  // namespace qm
