#include "modules/pipe/view/PipeMed.h"

#include <cmath>
#include <memory>

#include "GameConfig.h"
#include "modules/level/controller/events/GameEngineEvent.h"
#include "modules/level/controller/events/GameEngineTimerEvent.h"
#include "modules/level/controller/events/HurryUpEvent.h"
#include "modules/level/controller/events/UnlockWorldEvent.h"
#include "modules/level/model/GameEngineModel.h"
#include "modules/level/model/TileTypes.h"
#include "modules/level/model/WorldModel.h"
#include "modules/particle/controller/events/ParticleEvent.h"
#include "modules/pipe/controller/events/PipeEvent.h"
#include "modules/pipe/view/PipeCoinedVC.h"
#include "modules/pipe/view/PipeStartVC.h"
#include "modules/pipe/view/PipeViewEvent.h"
#include "modules/pipe/view/PipeWorldUnlockVC.h"
#include "modules/resources/model/AssetModel.h"
#include "modules/screenmanager/controller/events/ScreenPopupEvent.h"
#include "modules/screenmanager/model/ScreenManagerModel.h"
#include "modules/user/controller/events/CoinEvent.h"
#include "modules/user/model/UserModel.h"
#include "platform/input/TouchEvent.h"
#include "screens/popups/unlockworld/model/PopupUnlockWorldDataVO.h"

namespace qm {

void PipeMed::onRegister() {
    PipeBaseVC& v = view();
    v.initialize(inject<AssetModel>());
    v.id = inject<WorldModel>().getUniqueTileId();
    setTaps(true);

    addViewListener(PipeBaseVC::PIPE_STARTED_TO_FILL, &PipeMed::onStartedToFill);
    addViewListener(PipeBaseVC::PIPE_FILLED, &PipeMed::onFilled);
    addViewListener(PipeBaseVC::PIPE_ROTATED, &PipeMed::onRotated);
    addViewListener(PipeBaseVC::PIPE_EMPTY, &PipeMed::onEmpty);
    addViewListener(PipeBaseVC::STAR_PARTICLE, &PipeMed::onStarParticle);
    addViewListener(PipeWorldUnlockVC::UNLOCK_CLICKED, &PipeMed::onUnlockClicked);
    addViewListener(PipeCoinedVC::ADD_COIN_TO_SCORE_MODEL, &PipeMed::onAddCoin);

    addContextListener(PipeEvent::FILL_PIPE, &PipeMed::onFillPipe);
    addContextListener(PipeEvent::LOCK_ALL_PIPES, &PipeMed::onLockAll);
    addContextListener(GameEngineEvent::END_NODE_FINDED, &PipeMed::onEndNodeFound);
    addContextListener(PipeEvent::SELECT_MODE_ACTIVATED, &PipeMed::onSelectModeActivated);
    addContextListener(PipeEvent::SELECT_MODE_DEACTIVATED, &PipeMed::onSelectModeDeactivated);
    addContextListener(PipeEvent::EMPTY_PIPE, &PipeMed::onEmptyPipe);
    addContextListener(PipeEvent::START_HURRY, &PipeMed::onStartHurry);
    addContextListener(PipeEvent::START_WIGGLE, &PipeMed::onStartWiggle);
    addContextListener(PipeEvent::PLAY_CYAN_ANIM, &PipeMed::onCyanAnim);
    addContextListener(PipeEvent::EXPLODE, &PipeMed::onExplode);
    addContextListener(PipeEvent::ADD_REWARD, &PipeMed::onAddReward);
    addContextListener(PipeEvent::LEVEL_START_ANIM, &PipeMed::onStartAnim);
    addContextListener(HurryUpEvent::STOP, &PipeMed::onHurryStop);
    addContextListener(GameEngineEvent::PIPES_EXPLODED, &PipeMed::onPipesExploded);
    addContextListener(GameEngineEvent::LEVEL_COMPLETED, &PipeMed::onLevelComplete);
    addContextListener(GameEngineTimerEvent::UPDATE_TIME, &PipeMed::onUpdateTime);
    addContextListener(UnlockWorldEvent::UNLOCKED, &PipeMed::onWorldUnlocked);

    if (auto* gate = dynamic_cast<PipeWorldUnlockVC*>(&v))
        gate->updateStarAndCoin(inject<UserModel>().getTotalStarCount(), WORLD_UNLOCK_COIN_AMOUNT);
}

// ---- taps ----

void PipeMed::setTaps(bool on) {
    if (on)
        addViewListener(plat::TouchEvent::TOUCH, &PipeMed::onTouch);
    else
        removeViewListener(plat::TouchEvent::TOUCH, &PipeMed::onTouch);
}

bool PipeMed::answersTaps() const {
    return view().hasListener(plat::TouchEvent::TOUCH, const_cast<PipeMed*>(this), &PipeMed::onTouch);
}

void PipeMed::onTouch(plat::TouchEvent& e) {
    if (!e.endedOver(&view())) return;
    // A piece that may not turn (start, finish, dead end, coin pipe) ignores the call itself.
    if (!view().isLocked) view().rotatePipeOnClick();
}

// ---- the piece's reports ----

void PipeMed::onStartedToFill(plat::Event&) {
    // World map pieces report nothing to the engine; the map follows the piece itself.
    if (view().isLevelSelectScreen) return;
    // Water in a piece: it may not turn any more.
    setTaps(false);
    PipeEvent started(PipeEvent::PIPE_STARTED_TO_FILL, view().rowIndex, view().columnIndex, -1);
    dispatch(started);
}

void PipeMed::onFilled(PipeFilledEvent& e) {
    if (view().isLevelSelectScreen) return;
    PipeEvent filled(PipeEvent::PIPE_FILLED, view().rowIndex, view().columnIndex, -1, view().filledDirections,
                     e.dir());
    dispatch(filled);
}

void PipeMed::onRotated(plat::Event&) {
    PipeEvent rotated(PipeEvent::PIPE_ROTATE_COMPLETED, -1, -1, -1);
    dispatch(rotated);
}

void PipeMed::onEmpty(plat::Event&) {
    // Drained (Undo): the piece turns again, whatever stopped it before.
    setTaps(true);
}

void PipeMed::starBurst(double x, double y) {
    ParticleEvent burst(ParticleEvent::ADD_STAR, static_cast<int>(std::lround(x)),
                        static_cast<int>(std::lround(y)), 30);
    dispatch(burst);
}

void PipeMed::onStarParticle(plat::Event&) {
    plat::Point at = view().localToGlobal({0, 0});
    if (view().type() == TileTypes::PIPE_WORLD_UNLOCK) {
        for (double share : {0.6, 0.7, 0.8}) starBurst(GameConfig::RESOLUTION.x * share, at.y - 210);
        return;
    }
    starBurst(at.x - 20, at.y);
}

void PipeMed::onUnlockClicked(plat::Event&) {
    auto* gate = dynamic_cast<PipeWorldUnlockVC*>(&view());
    if (!gate) return;
    const auto stars = inject<UserModel>().getTotalStarCount();
    const auto need = static_cast<std::uint32_t>(std::max(gate->totalStar, 0));
    const auto world = static_cast<std::uint32_t>(std::max(gate->worldId, 0));
    if (stars >= gate->totalStar) {
        // Enough stars: the world opens for them, no coins taken.
        UnlockWorldEvent unlock(UnlockWorldEvent::UNLOCK, world, need, gate->coinAmount);
        dispatch(unlock);
        return;
    }
    auto data = std::make_shared<PopupUnlockWorldDataVO>();
    data->unlockStarAmount = need;
    data->worldId = world;
    data->coinAmount = gate->coinAmount;
    ScreenPopupEvent show(ScreenPopupEvent::SHOW_POPUP, ScreenManagerModel::UNLOCK_WORLD, data);
    dispatch(show);
}

void PipeMed::onAddCoin(plat::Event&) {
    CoinEvent coin(CoinEvent::ADD_COIN_TO_SCORE_MODEL, 1);
    dispatch(coin);
}

// ---- the bus ----

bool PipeMed::isMine(const PipeEvent& e) const {
    return e.addresses(view().rowIndex, view().columnIndex);
}

void PipeMed::onFillPipe(PipeEvent& e) {
    if (isMine(e)) view().playForward(e.realDirection());
}

void PipeMed::onLockAll(plat::Event&) {
    setTaps(false);
}

void PipeMed::onEndNodeFound(plat::Event&) {
    setTaps(false);
    view().endNodeFinded();
}

void PipeMed::onSelectModeActivated(plat::Event&) {
    view().selectModeActivated();
}

void PipeMed::onSelectModeDeactivated(plat::Event&) {
    view().selectModeDeactivated();
}

void PipeMed::onEmptyPipe(PipeEvent& e) {
    if (isMine(e)) view().emptyPipe(e.realDirection());
}

void PipeMed::onStartHurry(PipeEvent& e) {
    if (isMine(e)) view().hurryEffect(true);
}

void PipeMed::onStartWiggle(PipeEvent& e) {
    if (isMine(e)) view().wigle(true);
}

void PipeMed::onCyanAnim(PipeEvent& e) {
    if (isMine(e)) view().cyanAnim(e.realDirection());
}

void PipeMed::onExplode(PipeEvent& e) {
    if (isMine(e)) view().explodePipe();
}

void PipeMed::onAddReward(plat::Event&) {
    auto* coin = dynamic_cast<PipeCoinedVC*>(&view());
    if (!coin) return;
    auto& engine = inject<GameEngineModel>();
    bool used = inject<UserModel>().isRewardUsed(engine.currentWorldId(), engine.currentLevelId());
    coin->addPrize(used ? PipeCoinedVC::COIN : PipeCoinedVC::QMARK);
}

void PipeMed::onStartAnim(plat::Event&) {
    view().startAnimation();
}

void PipeMed::onHurryStop(plat::Event&) {
    view().hurryEffect(false);
    view().wigle(false);
}

void PipeMed::onPipesExploded(plat::Event&) {
    view().wigle(false);
    if (view().isHurryEffectActive()) view().explodePipe();
    stopValve();
}

void PipeMed::onLevelComplete(plat::Event&) {
    stopValve();
}

void PipeMed::stopValve() {
    // The clock no longer ticks once the level has ended: the valve must not jitter on.
    if (auto* start = dynamic_cast<PipeStartVC*>(&view())) start->valveAnim(false);
}

void PipeMed::onUpdateTime(GameEngineTimerEvent& e) {
    auto* start = dynamic_cast<PipeStartVC*>(&view());
    if (!start || !e.gameEngineTimeData()) return;
    start->valveAnim(e.gameEngineTimeData()->timerCount < 4);
}

void PipeMed::onWorldUnlocked(UnlockWorldEvent& e) {
    auto* gate = dynamic_cast<PipeWorldUnlockVC*>(&view());
    if (gate && gate->worldId >= 0 && static_cast<std::uint32_t>(gate->worldId) == e.worldId())
        gate->unlocked();
}

}  // namespace qm
