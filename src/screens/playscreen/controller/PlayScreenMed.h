#pragma once

#include <memory>

#include "platform/display/Quad.h"
#include "platform/framework/Mediator.h"
#include "screens/playscreen/view/PlayScreenVC.h"

namespace plat {
class TouchEvent;
}

namespace qm {

class AssetModel;
struct EndGameParamVO;
class BusterEvent;
class GameEngineEvent;
class GameEngineModel;
class GameEngineTimerEvent;
class IAssetModel;
class LevelDataVO;
class PowerUpClickedEvent;
class PowerUpEvent;
class PowerUpModel;
class ScoreModel;
class UserModel;
class WorldModel;

// Runs one level's road on the play screen: puts the pipes into play mode, builds the board,
// starts the level in the engine, passes the engine's news to the view, answers pause, retry,
// skip and the power-ups (with the Cross placement), logs the level's analytics and, when the
// finish sequence has ended, opens the end screen with the run's results.
class PlayScreenMed : public plat::MediatorOf<PlayScreenVC> {
  public:
    static constexpr int SKIP_PRICE = 20;
    static constexpr int STAR_MARK_1 = 14, STAR_MARK_2 = 49, STAR_MARK_3 = 79;

    void onRegister() override;

    // State, for tests.
    bool isLevelEnded = false;
    bool isCrossSelecting() const { return _clickArea != nullptr; }
    const plat::QuadPtr& clickArea() const { return _clickArea; }

  private:
    WorldModel& worldModel();
    IAssetModel& assetModel();
    PowerUpModel& powerUpModel();
    GameEngineModel& gameEngineModel();
    ScoreModel& scoreModel();
    UserModel& userModel();

    void initializeLevel(int worldId, int levelId);
    // The record to play: the asked level, else world 0 level 0, else an empty board.
    std::shared_ptr<LevelDataVO> levelRecord(int& worldId, int& levelId);
    void updateSkipAvailability();
    void levelDecided();
    void sendSnapshot();
    bool isPerfectRun(int stars);

    // Bus.
    void onPipeRotated(plat::Event& e);
    void onUpdateTime(GameEngineTimerEvent& e);
    void onLevelComplete(GameEngineEvent& e);
    void onPipesExploded(plat::Event& e);
    void onEndNodeFound(plat::Event& e);
    void onPowerUpsUpdated(plat::Event& e);
    void onPowerUpWarn(plat::Event& e);
    void onPowerUpDeactivated(PowerUpEvent& e);
    void onCoinsUpdated(plat::Event& e);
    void onBuster(BusterEvent& e);
    void onWheelWillShow(plat::Event& e);
    void onWheelDismissed(plat::Event& e);
    void onPowerUpUsed(PowerUpEvent& e);
    // View.
    void onPause(plat::Event& e);
    void onRetry(plat::Event& e);
    void onSkip(plat::Event& e);
    void onPowerUpClicked(PowerUpClickedEvent& e);
    void onFishSaved(plat::Event& e);
    void onWaveFinished(plat::Event& e);
    void onStarLose(plat::Event& e);
    void onLoadLevel(plat::Event& e);

    void usePowerUp(int type);
    void startCrossSelection();
    void onClickAreaTouch(plat::TouchEvent& e);
    // Ends the selection; with a point, the four-way goes to the cell there if it may.
    void endCrossSelection(const plat::Point* at);
    void openEndScreen(bool success);
    // The end screen's record of this run, from these scores.
    std::shared_ptr<EndGameParamVO> resultRecord(bool success, const ScoreModel& score);
    // A decided level's result written now, as its end screen would write it, once: with a
    // skip's payment, or on the way out of the application.
    void writeResultNow();
    void onSaveBeforeExit(plat::Event& e);
    void logLevelEnd(bool success, int stars);
    void skipConfirmed();

    plat::QuadPtr _clickArea;
    bool _levelCompleted = false;
    bool _endScreenOpened = false;
    bool _isPerfect = false;
    // Whether the decided level was won.
    bool _decidedSuccess = false;
    // The result written before the end screen came (it shows this record).
    std::shared_ptr<EndGameParamVO> _writtenResult;
};

}  // namespace qm
