#include "screens/levelselect/controller/LevelSelectScreenMed.h"

#include "GameConfig.h"
#include "modules/db/controller/events/DbEvent.h"
#include "modules/level/controller/events/UnlockWorldEvent.h"
#include "modules/level/model/GameEngineModel.h"
#include "modules/level/model/TileTypes.h"
#include "modules/level/model/WorldModel.h"
#include "modules/pipe/controller/events/PipeEvent.h"
#include "modules/pipe/controller/events/PipeModeEvent.h"
#include "modules/pipe/model/PipeModes.h"
#include "modules/pipe/view/PipeLevelVC.h"
#include "modules/pipe/view/PipeViewEvent.h"
#include "modules/pipe/view/PipeWorldUnlockVC.h"
#include "modules/resources/model/AssetList.h"
#include "modules/resources/model/IAssetModel.h"
#include "modules/screenmanager/controller/events/ScreenChangeEvent.h"
#include "modules/screenmanager/controller/events/ScreenPopupEvent.h"
#include "modules/screenmanager/model/ScreenList.h"
#include "modules/screenmanager/model/ScreenManagerModel.h"
#include "modules/sound/model/SoundList.h"
#include "modules/user/model/UserModel.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenEngine.h"
#include "screens/levelselect/view/LevelSelectScreenVC.h"
#include "screens/popups/levelstart/model/PopupLevelStartDataVO.h"
#include "screens/transitions/ScreenTransition.h"

namespace qm {

void LevelSelectScreenMed::onRegister() {
    PipeModeEvent mode(PipeModeEvent::PIPE_MODE_CHANGED, PipeModes::GAME);
    dispatch(mode);
    GameConfig::isEditorMode = false;
    GameConfig::pipeAnimFPS = 16;

    addViewListener(LevelSelectBase::BACK_CLICKED, &LevelSelectScreenMed::onBack);
    addViewListener(LevelSelectBase::ON_ENTER_SCENE, &LevelSelectScreenMed::onEnterScene);
    addContextListener(UnlockWorldEvent::UNLOCKED, &LevelSelectScreenMed::unlocked);

    view().addContent(inject<IAssetModel>());
    if (auto path = inject<WorldModel>().getLevelSelect()) {
        view().createLevel(*path);
        PipeEvent lockAll(PipeEvent::LOCK_ALL_PIPES, -1, -1, -1);
        dispatch(lockAll);
    } else {
        plat::Log::line("LevelSelectScreenMed: no map path; the world map stays empty");
    }

    readPointers();
    // In memory; it reaches the save with the next save, at the latest when the map leaves.
    inject<UserModel>().setLastFilled(lastUnlockedWorldId, lastUnlockedLevelId);
    isPrevFilledLevelFinded = prevFilledLevelId == -1;
    // The part filled on earlier visits, at once, before the screen shows.
    if (!isPrevFilledLevelFinded) fillPipes();
}

void LevelSelectScreenMed::onRemove() {
    for (const auto& piece : view().sortedPipeViews)
        if (piece) piece->removeListenersOf(this);
    plat::TweenEngine::main().killDelayedCallsTo(this);
    DbEvent save(DbEvent::SAVE_GAME);
    dispatch(save);
}

void LevelSelectScreenMed::readPointers() {
    UserModel& user = inject<UserModel>();
    prevFilledWorldId = user.getLastFilledWorld();
    prevFilledLevelId = user.getLastFilledLevel();
    lastUnlockedWorldId = user.getLastUnlockedWorld();
    lastUnlockedLevelId = user.getLastUnlockedLevel();
}

bool LevelSelectScreenMed::mapGone() const {
    return view().isDisposed();
}

void LevelSelectScreenMed::onEnterScene(plat::Event&) {
    isNotEnteredScene = false;
    willResume = true;
    fillPipes();
}

void LevelSelectScreenMed::fillPipes() {
    // An instant fill reports inside its own call: the report asks for the next position, and
    // the loop below takes it, so a long instant run never nests.
    if (_running) {
        _again = true;
        return;
    }
    _running = true;
    do {
        _again = false;
        if (!fillStep()) break;
    } while (_again && !mapGone());
    _running = false;
}

bool LevelSelectScreenMed::fillStep() {
    if (mapGone()) return false;
    if (lastUnlockedPipeIndex != -1 && i > lastUnlockedPipeIndex) return false;
    auto& views = view().sortedPipeViews;
    auto& datas = view().sortedPipeDatas;
    if (i < 0 || i >= static_cast<int>(views.size()) || !views[i] || !datas[i]) return false;
    pipeView = views[i];
    pipeData = datas[i];
    pipeView->addEventListener(PipeBaseVC::PIPE_FILLED, this, &LevelSelectScreenMed::onPipeFilled);

    bool isPrev = false;
    bool instant = false;
    if (pipeData->type == TileTypes::PIPE_LEVEL) {
        if (auto* level = dynamic_cast<PipeLevelVC*>(pipeView.get())) reachLevel(*level, isPrev);
    } else if (pipeData->type == TileTypes::PIPE_WORLD_UNLOCK) {
        reachGate();
        // An opened world's gate always lets the water through: one whose bottle would not fill
        // up (a world bought with fewer stars than it asks for) fills at once.
        auto* gate = dynamic_cast<PipeWorldUnlockVC*>(pipeView.get());
        instant = gate && pipeData->worldId <= lastUnlockedWorldId && gate->userStars() < gate->totalStar;
    }
    // The side first, then the next position, then the fill: an instant fill reports inside the
    // call and the next step must already see the next position.
    auto side = pipeData->directionDic.find(i);
    const int entrySide = side == pipeData->directionDic.end() ? 0 : side->second;
    ++i;
    instant = instant || !isPrevFilledLevelFinded || isPrev;
    PipeBaseVCPtr piece = pipeView;
    piece->playForward(entrySide, instant);
    return true;
}

void LevelSelectScreenMed::reachLevel(PipeLevelVC& level, bool& isPrev) {
    const int w = pipeData->worldId, l = pipeData->levelId;
    plat::Sprite* tiles = view().tileLayer();
    if (tiles) tiles->bringToFront(&level);

    auto& engine = inject<GameEngineModel>();
    if (w == engine.currentWorldId() && l == engine.currentLevelId()) {
        _isForceScrollSetted = true;
        _isForceBusterSetted = true;
        view().forceScroll(level);
        showFishIndicatorLater(pipeView);
        _previousFishIndicatorPipe = pipeView;
    }
    UserModel& user = inject<UserModel>();
    level.addStar(user.getStarCount(w, l));
    if (user.isLevelPerfect(w, l)) level.addPerfect();
    level.addEventListener(PipeLevelVC::LEVEL_CLICKED, this, &LevelSelectScreenMed::onLevelClicked);

    if (w == prevFilledWorldId && l == prevFilledLevelId) {
        if (!_isForceScrollSetted) view().forceScroll(level);
        isPrevFilledLevelFinded = true;
        isPrev = true;
        // Before the entry transition has ended the chain pauses after this node.
        willResume = !isNotEnteredScene;
    }
    if (!isStop(w, l)) return;
    if ((isPrevFilledLevelFinded && !isPrev) || !_isForceBusterSetted) {
        if (auto previous = _previousFishIndicatorPipe.lock())
            if (auto* node = dynamic_cast<PipeLevelVC*>(previous.get())) node->removeFishIndicator();
        showFishIndicatorLater(pipeView);
    }
    if (tiles) tiles->bringToFront(&level);
    willResume = false;
    lastUnlockedPipeIndex = i;
}

bool LevelSelectScreenMed::stopsAt(int w, int l, int unlockedWorld, int unlockedLevel, int levelCount,
                                   bool finished) {
    // World against world and level against level, each on its own.
    if (w < unlockedWorld || l < unlockedLevel) return false;
    const int last = levelCount - 1;
    return l < last || (l == last && !finished);
}

bool LevelSelectScreenMed::isStop(int w, int l) {
    auto world = inject<WorldModel>().getWorldWithId(w);
    if (!world)
        plat::Log::line("LevelSelectScreenMed: level node of world " + std::to_string(w) +
                        ", which the level file does not hold; the water runs past it");
    const int count = world ? static_cast<int>(world->levels.size()) : 0;
    return stopsAt(w, l, lastUnlockedWorldId, lastUnlockedLevelId, count, inject<UserModel>().isLevelFinished(w, l));
}

void LevelSelectScreenMed::reachGate() {
    const int w = pipeData->worldId;
    if (w > lastUnlockedWorldId) {
        willResume = false;
        lastUnlockedPipeIndex = i;
        if (auto* gate = dynamic_cast<PipeWorldUnlockVC*>(pipeView.get())) gate->addUnlockPop();
        return;
    }
    auto divider = view().splitDic.find(w);
    if (divider != view().splitDic.end() && divider->second) {
        divider->second->setTexture(inject<IAssetModel>().getTexture(AssetList::WORLD_SPLIT_FULL));
    }
}

void LevelSelectScreenMed::showFishIndicatorLater(const PipeBaseVCPtr& level) {
    std::weak_ptr<PipeBaseVC> weak = level;
    plat::TweenEngine::main().delayedCall(
        FISH_INDICATOR_DELAY,
        [weak] {
            auto node = weak.lock();
            if (!node || node->isDisposed()) return;
            if (auto* l = dynamic_cast<PipeLevelVC*>(node.get())) l->addFishIndicator();
        },
        this, this);
}

void LevelSelectScreenMed::onPipeFilled(plat::Event& e) {
    if (mapGone() || !willResume) return;
    // Only the piece the chain waits for moves it on.
    if (!pipeView || e.currentTarget() != pipeView.get()) return;
    pipeView->removeEventListener(PipeBaseVC::PIPE_FILLED, this, &LevelSelectScreenMed::onPipeFilled);
    fillPipes();
}

void LevelSelectScreenMed::unlocked(UnlockWorldEvent& e) {
    if (mapGone()) return;
    willResume = true;
    lastUnlockedPipeIndex = -1;
    readPointers();
    inject<UserModel>().setLastFilled(lastUnlockedWorldId, lastUnlockedLevelId);
    const int w = static_cast<int>(e.worldId());
    plat::LifeGuard map(&view());
    LevelSelectScreenVC* screen = &view();
    IAssetModel* assets = &inject<IAssetModel>();
    plat::TweenEngine::main().delayedCall(
        DIVIDER_DELAY,
        [map, screen, assets, w] {
            if (!map.alive() || screen->isDisposed()) return;
            auto divider = screen->splitDic.find(w);
            if (divider != screen->splitDic.end() && divider->second)
                divider->second->setTexture(assets->getTexture(AssetList::WORLD_SPLIT_FULL));
        },
        this, this);
}

void LevelSelectScreenMed::onLevelClicked(LevelClickedEvent& e) {
    if (mapGone()) return;
    inject<IAssetModel>().playSound(SoundList::BUTTON_CLICK, 0.3);
    UserModel& user = inject<UserModel>();
    auto data = std::make_shared<PopupLevelStartDataVO>();
    data->levelId = e.levelId();
    data->worldId = e.worldId();
    data->starRate = user.getStarCount(e.worldId(), e.levelId());
    data->totalScore = user.getTotalScore();
    data->userName = user.getUserName();
    ScreenPopupEvent show(ScreenPopupEvent::SHOW_POPUP, ScreenManagerModel::LEVEL_START, data);
    dispatch(show);
}

void LevelSelectScreenMed::onBack(plat::Event&) {
    ScreenChangeEvent change(ScreenChangeEvent::CHANGE_SCREEN, ScreenList::MAIN_MENU, ScreenTransition::CROSS_FADE);
    dispatch(change);
}

}  // namespace qm
