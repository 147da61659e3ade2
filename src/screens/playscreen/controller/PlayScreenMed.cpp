#include "screens/playscreen/controller/PlayScreenMed.h"

#include <algorithm>

#include "GameConfig.h"
#include "corvex/analytics/AnalyticLogDataVO.h"
#include "corvex/core/APIManager.h"
#include "modules/level/controller/events/GameEngineEvent.h"
#include "modules/level/controller/events/GameEngineTimerEvent.h"
#include "modules/level/controller/events/PauseEvent.h"
#include "modules/level/model/GameEngineModel.h"
#include "modules/level/model/ScoreModel.h"
#include "modules/level/model/TileTypes.h"
#include "modules/level/model/WorldModel.h"
#include "modules/pipe/controller/events/PipeEvent.h"
#include "modules/pipe/controller/events/PipeModeEvent.h"
#include "modules/pipe/model/PipeModes.h"
#include "modules/powerup/controller/events/PowerUpEvent.h"
#include "modules/powerup/model/PowerUpModel.h"
#include "modules/powerup/model/PowerUpTypes.h"
#include "modules/resources/model/IAssetModel.h"
#include "modules/screenmanager/controller/events/ScreenChangeEvent.h"
#include "modules/screenmanager/controller/events/ScreenPopupEvent.h"
#include "modules/screenmanager/model/ScreenList.h"
#include "modules/screenmanager/model/ScreenManagerModel.h"
#include "modules/sound/controller/events/SoundEvent.h"
#include "modules/user/controller/events/CoinEvent.h"
#include "modules/user/model/UserModel.h"
#include "platform/core/Log.h"
#include "platform/input/TouchEvent.h"
#include "screens/endscreen/model/EndGameParamVO.h"
#include "screens/playscreen/controller/events/BusterEvent.h"
#include "screens/playscreen/model/FishAnimList.h"
#include "screens/playscreen/model/PlayScreenParamVO.h"
#include "screens/playscreen/view/ISubMenu.h"
#include "screens/playscreen/view/PlayScreenTopMenu.h"
#include "screens/playscreen/view/PowerUpClickedEvent.h"
#include "screens/popups/buypowerup/model/PopupBuyPowerupDataVO.h"
#include "screens/popups/confirmation/model/PopupConfirmationDataVO.h"
#include "screens/popups/pause/model/PopupPauseDataVO.h"
#include "screens/popups/wheeloffortune/controller/events/WheelEvent.h"
#include "screens/transitions/ScreenTransition.h"

namespace qm {

namespace {

std::string levelName(int worldId, int levelId) {
    return std::to_string(worldId + 1) + "-" + std::to_string(levelId + 1);
}

// A board of blank cells: what is shown when the level file holds nothing to play.
std::shared_ptr<LevelDataVO> emptyBoard(int worldId, int levelId) {
    auto level = std::make_shared<LevelDataVO>();
    level->worldId = static_cast<std::uint32_t>(std::max(worldId, 0));
    level->levelIndex = static_cast<std::uint32_t>(std::max(levelId, 0));
    level->rowCount = BoardBaseScreen::ROWS;
    level->columnCount = BoardBaseScreen::COLUMNS;
    level->totalTime = 90;
    level->totalPoint = 5000;
    for (int r = 0; r < BoardBaseScreen::ROWS; ++r) {
        LevelDataVO::TileRow row;
        for (int c = 0; c < BoardBaseScreen::COLUMNS; ++c) {
            auto tile = std::make_shared<TileDataVO>();
            tile->type = TileTypes::BLANK;
            tile->rowIndex = r;
            tile->columnIndex = c;
            row.push_back(tile);
        }
        level->tileDatas.push_back(std::move(row));
    }
    return level;
}

}  // namespace

WorldModel& PlayScreenMed::worldModel() {
    return inject<WorldModel>();
}
IAssetModel& PlayScreenMed::assetModel() {
    return inject<IAssetModel>();
}
PowerUpModel& PlayScreenMed::powerUpModel() {
    return inject<PowerUpModel>();
}
GameEngineModel& PlayScreenMed::gameEngineModel() {
    return inject<GameEngineModel>();
}
ScoreModel& PlayScreenMed::scoreModel() {
    return inject<ScoreModel>();
}
UserModel& PlayScreenMed::userModel() {
    return inject<UserModel>();
}

// ---- registration and the level's start ----

void PlayScreenMed::onRegister() {
    // Before the board is built: its pieces get the play-mode mediator as they go on the display.
    PipeModeEvent mode(PipeModeEvent::PIPE_MODE_CHANGED, PipeModes::GAME);
    dispatch(mode);
    GameConfig::isEditorMode = false;
    GameConfig::pipeAnimFPS = 40;

    addContextListener(PipeEvent::PIPE_ROTATE_COMPLETED, &PlayScreenMed::onPipeRotated);
    addContextListener(GameEngineTimerEvent::UPDATE_TIME, &PlayScreenMed::onUpdateTime);
    addContextListener(GameEngineEvent::LEVEL_COMPLETED, &PlayScreenMed::onLevelComplete);
    addContextListener(GameEngineEvent::PIPES_EXPLODED, &PlayScreenMed::onPipesExploded);
    addContextListener(GameEngineEvent::END_NODE_FINDED, &PlayScreenMed::onEndNodeFound);
    addContextListener(PowerUpEvent::UPDATED, &PlayScreenMed::onPowerUpsUpdated);
    addContextListener(PowerUpEvent::WARN, &PlayScreenMed::onPowerUpWarn);
    addContextListener(PowerUpEvent::DEACTIVATED, &PlayScreenMed::onPowerUpDeactivated);
    addContextListener(CoinEvent::UPDATE_UI, &PlayScreenMed::onCoinsUpdated);
    addContextListener(BusterEvent::PLAY_ANIM, &PlayScreenMed::onBuster);
    addContextListener(WheelEvent::WHEEL_WILL_SHOW, &PlayScreenMed::onWheelWillShow);
    addContextListener(WheelEvent::WHEEL_DISMISSED, &PlayScreenMed::onWheelDismissed);
    addContextListener(PowerUpEvent::POWERUP_USED, &PlayScreenMed::onPowerUpUsed);

    addViewListener(PlayScreenTopMenu::PAUSE_CLICKED, &PlayScreenMed::onPause);
    addViewListener(PlayScreenTopMenu::REFRESH, &PlayScreenMed::onRetry);
    addViewListener(PlayScreenTopMenu::SKIP_LEVEL, &PlayScreenMed::onSkip);
    addViewListener(PlayScreenVC::POWERUP_CLICKED, &PlayScreenMed::onPowerUpClicked);
    addViewListener(PlayScreenVC::FISH_SAVED_ANIM_ENDED, &PlayScreenMed::onFishSaved);
    addViewListener(PlayScreenVC::WAVE_FINISHED, &PlayScreenMed::onWaveFinished);
    addViewListener(PlayScreenVC::STAR_LOSE, &PlayScreenMed::onStarLose);
    addViewListener(PlayScreenVC::LOAD_LEVEL, &PlayScreenMed::onLoadLevel);

    // With an instant transition the old screen leaves inside this call.
    view().addContent(assetModel());

    auto param = paramAs<PlayScreenParamVO>(view()._paramObjectBase);
    initializeLevel(param ? param->worldId : 0, param ? param->levelId : 0);
    updateSkipAvailability();

    SoundEvent theme(SoundEvent::UPDATE_VOLUME, "sounds/Main_Theme.mp3", 0.5);
    dispatch(theme);
    APIManager::instance().analyticsManager().logScreen("GameScreen");
}

std::shared_ptr<LevelDataVO> PlayScreenMed::levelRecord(int& worldId, int& levelId) {
    auto levelOf = [this](int w, int l) -> std::shared_ptr<LevelDataVO> {
        auto world = worldModel().getWorldWithId(w);
        if (!world || l < 0 || static_cast<std::size_t>(l) >= world->levels.size()) return nullptr;
        return world->levels[static_cast<std::size_t>(l)];
    };
    if (auto level = levelOf(worldId, levelId)) return level;
    plat::Log::line("Play screen: there is no level " + levelName(worldId, levelId) + "; level 1-1 is played instead");
    worldId = 0;
    levelId = 0;
    if (auto level = levelOf(0, 0)) return level;
    plat::Log::line("Play screen: the level file holds no level 1-1 either; the board stays empty");
    return emptyBoard(0, 0);
}

void PlayScreenMed::initializeLevel(int worldId, int levelId) {
    // A pause popup that a screen change closed never ended its pause: this level starts unpaused.
    GameConfig::isGamePaused = false;
    auto level = levelRecord(worldId, levelId);
    PlayScreenVC& v = view();
    v.createLevel(*level);
    v.updatePowerUps(powerUpModel().getPowerUps());
    v.setCurrentLevel(levelId);
    v.setCurrentWorld(worldId);
    if (v.topHud()) v.topHud()->levelNumberText()->setText(levelName(worldId, levelId));

    GameEngineEvent init(GameEngineEvent::LEVEL_INITIALIZED, level);
    dispatch(init);
    GameEngineTimerEvent start(GameEngineTimerEvent::START_TIMER);
    dispatch(start);
    sendSnapshot();
    PipeEvent reward(PipeEvent::ADD_REWARD, -1, -1, -1);
    dispatch(reward);
    PipeEvent startAnim(PipeEvent::LEVEL_START_ANIM, -1, -1, -1);
    dispatch(startAnim);

    v.setTime(gameEngineModel().currentLevelRemainingTime());
    v.setScore(userModel().getTotalScore());
    v.updateHeatMeterStarPos(STAR_MARK_1, STAR_MARK_2, STAR_MARK_3);
    v.updateUserCoins(userModel().getUserCoins(), SKIP_PRICE);
    scoreModel().reset();
}

void PlayScreenMed::updateSkipAvailability() {
    // A level the player has already passed cannot be skipped: the furthest unlocked level lies
    // after it, compared as (world, level) pairs.
    const int w = view().currentWorld(), l = view().currentLevel();
    const int lastW = userModel().getLastUnlockedWorld(), lastL = userModel().getLastUnlockedLevel();
    if (lastW > w || (lastW == w && lastL > l))
        if (view().topHud()) view().topHud()->disableSkipButton();
}

void PlayScreenMed::sendSnapshot() {
    GameEngineEvent update(GameEngineEvent::UPDATE_LEVEL_DATA, view().getLevelData());
    dispatch(update);
}

// ---- the engine's news ----

void PlayScreenMed::onPipeRotated(plat::Event&) {
    scoreModel().setMoveCount(scoreModel().moveCount() + 1);
    sendSnapshot();
}

void PlayScreenMed::onUpdateTime(GameEngineTimerEvent& e) {
    if (const auto& time = e.gameEngineTimeData()) view().setTime(static_cast<int>(time->timerCount));
    view().updateHeatMeter(static_cast<int>(scoreModel().getStarCounterPercentage()));
}

void PlayScreenMed::levelDecided() {
    isLevelEnded = true;
    // Nothing is left to skip, and a Cross still being aimed is dropped unused.
    if (view().topHud()) view().topHud()->disableSkipButton();
    endCrossSelection(nullptr);
}

void PlayScreenMed::onEndNodeFound(plat::Event&) {
    levelDecided();
    view().playFishAnim(FishAnimList::HAPPY);
}

void PlayScreenMed::onPipesExploded(plat::Event&) {
    view().gameFinishAnims(false, false);
    levelDecided();
}

bool PlayScreenMed::isPerfectRun(int stars) {
    const int w = view().currentWorld(), l = view().currentLevel();
    // The first two levels have no reward pipe: three stars are enough there.
    if (w == 0 && (l == 0 || l == 1)) return stars == 3;
    return stars == 3 && gameEngineModel().isRewardCollected();
}

void PlayScreenMed::onLevelComplete(GameEngineEvent& e) {
    // One result per screen: a level already complete is neither played again nor paid twice.
    if (_levelCompleted) return;
    _levelCompleted = true;
    levelDecided();
    if (view().topHud()) view().topHud()->toggleEnableButtons(false);
    const auto& finish = e.levelFinishData();
    const bool success = finish && finish->finishType == LevelFinishTypes::SUCCESSFUL;
    int stars = 0;
    if (success) {
        stars = static_cast<int>(scoreModel().getStarRating());
        _isPerfect = isPerfectRun(stars);
        view().gameFinishAnims(true, _isPerfect);
    } else {
        view().gameFinishAnims(false, false);
    }
    logLevelEnd(success, stars);
}

void PlayScreenMed::logLevelEnd(bool success, int stars) {
    const std::string action = levelName(view().currentWorld(), view().currentLevel());
    AnalyticsManager& analytics = APIManager::instance().analyticsManager();
    if (success) {
        AnalyticLogDataVO won;
        won.category = "Star_Won";
        won.action = action;
        won.label = std::to_string(stars);
        won.value = 1;
        won.param = {{"action", action}, {"level", *won.label}, {"starCount", std::to_string(stars)}};
        analytics.logEvent(won);
    }
    AnalyticLogDataVO finish;
    finish.category = "Level_Finish";
    finish.action = action;
    finish.label = success ? "Success" : "Fail";
    finish.value = 1;
    finish.param = {{"action", action}, {"level", *finish.label}};
    analytics.logEvent(finish);
}

void PlayScreenMed::onPowerUpsUpdated(plat::Event&) {
    view().updatePowerUps(powerUpModel().getPowerUps());
}

void PlayScreenMed::onPowerUpWarn(plat::Event&) {
    if (view().bottomHud()) view().bottomHud()->activatePowerupWarn(true);
}

void PlayScreenMed::onPowerUpDeactivated(PowerUpEvent& e) {
    if (e.powerUpType() == PowerUpTypes::FREEZE) view().deactivateFreeze();
}

void PlayScreenMed::onCoinsUpdated(plat::Event&) {
    if (view().topHud()) view().topHud()->updateSkipCoin(userModel().getUserCoins(), SKIP_PRICE);
}

void PlayScreenMed::onBuster(BusterEvent& e) {
    view().playFishAnim(e.animType());
}

void PlayScreenMed::onWheelWillShow(plat::Event&) {
    view().setIsWheelWaiting(true);
}

void PlayScreenMed::onWheelDismissed(plat::Event&) {
    view().wheelDismissed();
}

void PlayScreenMed::onPowerUpUsed(PowerUpEvent& e) {
    view().powerUpColorEffect(e.powerUpType());
}

// ---- the player's taps ----

void PlayScreenMed::onPause(plat::Event&) {
    PauseEvent pause(PauseEvent::TRIGGER, true);
    dispatch(pause);
    auto data = std::make_shared<PopupPauseDataVO>();
    data->openedFromMainMenu = false;
    ScreenPopupEvent show(ScreenPopupEvent::SHOW_POPUP, ScreenManagerModel::PAUSE, data);
    dispatch(show);
}

void PlayScreenMed::onRetry(plat::Event&) {
    auto finish = std::make_shared<LevelFinishDataVO>();
    finish->finishType = LevelFinishTypes::FAILED;
    GameEngineEvent complete(GameEngineEvent::LEVEL_COMPLETED, nullptr, finish);
    dispatch(complete);
    auto param = std::make_shared<PlayScreenParamVO>();
    param->worldId = view().currentWorld();
    param->levelId = view().currentLevel();
    ScreenChangeEvent change(ScreenChangeEvent::CHANGE_SCREEN, ScreenList::PLAY_SCREEN, ScreenTransition::INSTANT, param);
    dispatch(change);
}

void PlayScreenMed::onLoadLevel(plat::Event&) {
    auto world = worldModel().getWorldWithId(view().currentWorld());
    if (!world || view().currentLevel() < 0 || static_cast<std::size_t>(view().currentLevel()) >= world->levels.size())
        return;
    auto param = std::make_shared<PlayScreenParamVO>();
    param->worldId = view().currentWorld();
    param->levelId = view().currentLevel();
    ScreenChangeEvent change(ScreenChangeEvent::CHANGE_SCREEN, ScreenList::PLAY_SCREEN, ScreenTransition::INSTANT, param);
    dispatch(change);
}

void PlayScreenMed::onSkip(plat::Event&) {
    plat::Log::line("SKIP LEVEL POPUP");
    PauseEvent pause(PauseEvent::TRIGGER, true);
    if (userModel().getUserCoins() < SKIP_PRICE) {
        dispatch(pause);
        ScreenPopupEvent show(ScreenPopupEvent::SHOW_POPUP, ScreenManagerModel::SKIP_LEVEL);
        dispatch(show);
        return;
    }
    dispatch(pause);
    auto data = std::make_shared<PopupConfirmationDataVO>();
    data->header = "Skip for " + std::to_string(SKIP_PRICE) + " coins";
    data->question = "Are you sure?";
    data->deactivatePause = true;
    plat::LifeGuard life(this);
    data->callback = [this, life](bool yes) {
        if (yes && life.alive()) skipConfirmed();
    };
    ScreenPopupEvent show(ScreenPopupEvent::SHOW_POPUP, ScreenManagerModel::CONFIRMATION, data);
    dispatch(show);
}

void PlayScreenMed::skipConfirmed() {
    // A level decided while the question was open is not skipped (nor paid for).
    if (isLevelEnded || !isViewLive()) return;
    GameEngineEvent skip(GameEngineEvent::SKIP_LEVEL);
    dispatch(skip);
    if (view().topHud()) view().topHud()->disableSkipButton();
}

void PlayScreenMed::onPowerUpClicked(PowerUpClickedEvent& e) {
    if (isLevelEnded) return;
    const int type = e.powerUpType();
    auto record = powerUpModel().getPowerUpWithType(type);
    if (!record) {
        plat::Log::line("Play screen: no power-up of type " + std::to_string(type) + " in the inventory; tap ignored");
        return;
    }
    if (record->count <= 0) {
        auto data = std::make_shared<PopupBuyPowerupDataVO>();
        data->powerupType = type;
        ScreenPopupEvent show(ScreenPopupEvent::SHOW_POPUP, ScreenManagerModel::BUY_POWERUP, data);
        dispatch(show);
        PauseEvent pause(PauseEvent::TRIGGER, true);
        dispatch(pause);
        return;
    }
    usePowerUp(type);
}

void PlayScreenMed::usePowerUp(int type) {
    GameEngineModel& engine = gameEngineModel();
    PowerUpEvent used(PowerUpEvent::POWERUP_USED, type);
    switch (type) {
        case PowerUpTypes::FREEZE:
            if (!engine.isFreezePowerUpAvailable()) return;
            dispatch(used);
            view().activateFreeze();
            return;
        case PowerUpTypes::ADDITIONAL_TIME:
            if (!engine.isAdditionalTimePowerUpAvailable()) return;
            dispatch(used);
            view().timeAnim();
            return;
        case PowerUpTypes::UNDO:
            if (engine.isUndoPowerUpAvailable()) dispatch(used);
            return;
        case PowerUpTypes::CROSS:
            startCrossSelection();
            return;
        default:
            plat::Log::line("Play screen: unknown power-up type " + std::to_string(type) + "; tap ignored");
    }
}

// ---- the Cross selection ----

void PlayScreenMed::startCrossSelection() {
    if (_clickArea) return;
    _clickArea = std::make_shared<plat::Quad>(GameConfig::RESOLUTION.x, GameConfig::RESOLUTION.y, 0x000000);
    _clickArea->setAlpha(0);
    _clickArea->addEventListener(plat::TouchEvent::TOUCH, this, &PlayScreenMed::onClickAreaTouch);
    view().addChild(_clickArea);
    PipeEvent on(PipeEvent::SELECT_MODE_ACTIVATED, -1, -1, -1);
    dispatch(on);
}

void PlayScreenMed::onClickAreaTouch(plat::TouchEvent& e) {
    plat::Touch* touch = e.getTouch(_clickArea.get(), plat::TouchPhase::Ended);
    if (!touch) return;
    const plat::Point at{touch->globalX(), touch->globalY()};
    endCrossSelection(&at);
}

void PlayScreenMed::endCrossSelection(const plat::Point* at) {
    if (!_clickArea) return;
    plat::QuadPtr area = std::move(_clickArea);
    area->removeFromParent(true);
    PipeEvent off(PipeEvent::SELECT_MODE_DEACTIVATED, -1, -1, -1);
    dispatch(off);
    if (!at || isLevelEnded) return;
    auto tile = view().getSelectedTileData(*at);
    const bool onBoard = tile->rowIndex != -1 && tile->columnIndex != -1;
    const bool refused = tile->type == TileTypes::PIPE_FOUR_WAY || tile->type == TileTypes::PIPE_START ||
                         tile->type == TileTypes::PIPE_FINISH || tile->isLocked;
    if (!onBoard || refused) return;
    const int direction = gameEngineModel().getNodeInputDirection(tile->rowIndex, tile->columnIndex);
    view().changePipeOnTile(tile->rowIndex, tile->columnIndex, static_cast<int>(TileTypes::PIPE_FOUR_WAY), direction);
    sendSnapshot();
    PowerUpEvent used(PowerUpEvent::POWERUP_USED, PowerUpTypes::CROSS);
    dispatch(used);
}

// ---- the end screen ----

void PlayScreenMed::onFishSaved(plat::Event&) {
    openEndScreen(true);
}

void PlayScreenMed::onWaveFinished(plat::Event&) {
    openEndScreen(false);
}

void PlayScreenMed::onStarLose(plat::Event&) {
    view().playFishAnim(FishAnimList::UNHUPPY);
}

void PlayScreenMed::openEndScreen(bool success) {
    if (_endScreenOpened) return;
    _endScreenOpened = true;
    auto param = std::make_shared<EndGameParamVO>();
    const int w = view().currentWorld(), l = view().currentLevel();
    param->worldId = w;
    param->levelId = l;
    param->highScore = userModel().getHighScore(w, l);
    if (success) {
        // Read as the fish arrives home.
        ScoreModel& score = scoreModel();
        param->remainingTime = static_cast<int>(score.remainingTime());
        param->starCount = static_cast<int>(score.getStarRating());
        param->timeAdditionalPoint = score.pointValPerSec();
        param->starAdditionalPoint = static_cast<int>(score.pointValPerStar());
        param->coinWon = score.coinRewardCount();
        param->moveScore = score.moveScore();
        param->isPerfect = _isPerfect;
    } else {
        param->remainingTime = 0;
        param->starCount = -1;
        param->timeAdditionalPoint = 10;
        param->starAdditionalPoint = 1000;
        param->coinWon = 0;
        param->moveScore = 0;
        param->isPerfect = false;
    }
    ScreenChangeEvent change(ScreenChangeEvent::CHANGE_SCREEN, ScreenList::END_SCREEN,
                             ScreenTransition::CROSS_FADE, param);
    dispatch(change);
}

}  // namespace qm
