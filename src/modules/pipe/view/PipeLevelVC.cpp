#include "modules/pipe/view/PipeLevelVC.h"

#include <numbers>

#include "GameConfig.h"
#include "corvex/analytics/AnalyticLogDataVO.h"
#include "corvex/core/APIManager.h"
#include "modules/level/model/TileTypes.h"
#include "modules/pipe/view/PipeViewEvent.h"
#include "modules/resources/model/AssetList.h"
#include "modules/resources/model/IAssetModel.h"
#include "modules/sound/model/SoundList.h"
#include "platform/display/Stage.h"
#include "platform/input/TouchEvent.h"
#include "platform/tween/TweenEngine.h"

namespace qm {

namespace {
plat::TweenEngine& tweens() {
    return plat::TweenEngine::main();
}

plat::TweenVars alphaTo(double alpha) {
    plat::TweenVars v;
    v.set("alpha", alpha);
    return v;
}
}  // namespace

PipeLevelVC::~PipeLevelVC() {
    releaseLock();
}

void PipeLevelVC::addLevelInfo(int world, int level) {
    _worldId = world;
    _levelId = level;
    if (levelCountTf) levelCountTf->removeFromParent(true);
    levelCountTf = std::make_shared<plat::TextField>(120, 80, std::to_string(level + 1),
                                                     GameConfig::MAIN_FONT, 50, 0xffffff);
    levelCountTf->setHAlign(plat::HAlign::Center);
    levelCountTf->setVAlign(plat::VAlign::Center);
    levelCountTf->setAutoScale(true);
    levelCountTf->setGlow(plat::TextGlow::outline());
    levelCountTf->setTouchable(false);
    levelCountTf->setPivot(60, 40);
    levelCountTf->setPosition(0, 0);
    levelCountTf->setAlpha(0);
    levelCountTf->setVisible(false);
    addChild(levelCountTf);
}

void PipeLevelVC::initialize(IAssetModel& assetModel) {
    buildLayers(assetModel, TileTypes::PIPE_LEVEL, AssetList::PIPE_LEVEL_BASE, "", "");
    addFillClips({{Directions::LEFT, AssetList::PIPE_LEVEL_LEFT_ANIM_PREFIX},
                  {Directions::RIGHT, AssetList::PIPE_LEVEL_RIGHT_ANIM_PREFIX}});
    _levelStar1 = assetModel.getTexture(AssetList::LEVEL_SELECT_STAR_1);
    _levelStar2 = assetModel.getTexture(AssetList::LEVEL_SELECT_STAR_2);
    _levelStar3 = assetModel.getTexture(AssetList::LEVEL_SELECT_STAR_3);
    centrePivot();

    _starImage = std::make_shared<plat::Image>(_levelStar1);
    _starImage->alignPivotCenter();
    _starImage->setScale(0.4);
    _starImage->setY(60 - 0.4 * _starImage->height());
    _starImage->setAlpha(0);
    _starImage->setTouchable(false);
    addChild(_starImage);

    _lock = makeImage(AssetList::LEVEL_LOCK);
    _lock->alignPivotCenter();
    _lock->setScale(0.5);
    _lock->setTouchable(false);
    addChild(_lock);

    addAdditionalContents();
}

void PipeLevelVC::addStar(int starCount) {
    if (!_starImage || starCount < 0 || starCount > 3) return;
    if (starCount == 0) {
        _starImage->setAlpha(0);
        if (levelCountTf) levelCountTf->setY(0);
        return;
    }
    _starImage->setTexture(starCount == 1 ? _levelStar1 : (starCount == 2 ? _levelStar2 : _levelStar3));
    _starImage->setAlpha(1);
    if (levelCountTf) levelCountTf->setY(-10);
}

void PipeLevelVC::addPerfect() {
    if (_perfectImage || isDisposed()) return;
    _perfectImage = makeImage(AssetList::PERFECT_FLAG);
    _perfectImage->alignPivotCenter();
    _perfectImage->setY(60);
    _perfectImage->setTouchable(false);
    addChild(_perfectImage);
}

void PipeLevelVC::addFishIndicator() {
    if (isDisposed()) return;
    // A second call leaves the first pair where it is; only the latest one can be removed.
    _fishIndicator = makeImage(AssetList::FISH_INDICATOR);
    _fishIndicatorText = makeImage(AssetList::FISH_INDICATOR_TEXT);
    const double x = columnIndex == 0 ? 40 : -40;
    for (auto* img : {&_fishIndicator, &_fishIndicatorText}) {
        (*img)->alignPivotCenter();
        (*img)->setPosition(x, -40);
        (*img)->setAlpha(0);
        (*img)->setTouchable(false);
        addChild(*img);
    }
    tweens().to(_fishIndicator.get(), 0.3, alphaTo(1));
    for (int k = 0; k < 4; ++k) {
        plat::TweenVars in = alphaTo(1);
        in.delay = 0.3 + 0.9 * k;
        tweens().to(_fishIndicatorText.get(), 0.3, std::move(in));
        plat::TweenVars out = alphaTo(0);
        out.delay = 0.9 + 0.9 * k;
        tweens().to(_fishIndicatorText.get(), 0.3, std::move(out));
    }
}

void PipeLevelVC::removeFishIndicator() {
    if (!_fishIndicator) return;
    for (auto img : {_fishIndicator, _fishIndicatorText}) {
        if (!img) continue;
        tweens().killTweensOf(img.get());
        std::weak_ptr<plat::Image> weak = img;
        plat::TweenVars out = alphaTo(0);
        out.onComplete = [weak] {
            if (auto i = weak.lock()) i->removeFromParent(true);
        };
        tweens().to(img.get(), 0.3, std::move(out));
    }
    _fishIndicator.reset();
    _fishIndicatorText.reset();
}

void PipeLevelVC::playForward(int realDirection, bool instantFill) {
    isFirstUnlocked = !instantFill;
    PipeBaseVC::playForward(realDirection, instantFill);
}

void PipeLevelVC::onAnimComplete(int realDirection) {
    if (!clipForReal(realDirection)) return;
    // The reach comes first; the report ("filled") follows at once, when the water arrives.
    if (isFirstUnlocked) {
        unlockEffect();
    } else {
        if (levelCountTf) {
            levelCountTf->setVisible(true);
            levelCountTf->setAlpha(1);
        }
        if (_lock) _lock->setVisible(false);
        addClickListener();
    }
    PipeBaseVC::onAnimComplete(realDirection);
}

void PipeLevelVC::unlockEffect() {
    AnalyticLogDataVO data;
    data.category = "Unlock_Level";
    data.action =
        "Level_ID : " + std::to_string(_levelId + 1) + " World_ID : " + std::to_string(_worldId + 1);
    data.value = 1;
    data.param["action"] = data.action;
    APIManager::instance().analyticsManager().logEvent(data);

    if (parent()) parent()->bringToFront(this);
    if (_godRays) _godRays->removeFromParent(true);
    _godRays = makeImage(AssetList::GOD_RAYS);
    _godRays->alignPivotCenter();
    _godRays->setScale(0.2);
    _godRays->setAlpha(0.7);
    _godRays->setColor(0xfeeb84);
    _godRays->setTouchable(false);
    addChild(_godRays);
    rotate(*_godRays, 2);
    if (_lock && _lock->parent() == this) bringToFront(_lock.get());
    playSound(SoundList::LEVEL_UNLOCK_1, 0.3);

    plat::TweenVars grow;
    grow.set("scaleX", 2).set("scaleY", 2);
    grow.ease = plat::ease::linear;
    tweens().to(_godRays.get(), 0.25, std::move(grow));
    plat::TweenVars shrink;
    shrink.set("scaleX", 0.2).set("scaleY", 0.2);
    shrink.ease = plat::ease::linear;
    shrink.delay = 0.65;
    tweens().to(_godRays.get(), 0.25, std::move(shrink));

    tweens().delayedCall(
        LOCK_FLY_AT, [this] { flyLock(); }, this, this);
    tweens().delayedCall(
        TAPS_AT, [this] { addClickListener(); }, this, this);
}

void PipeLevelVC::flyLock() {
    if (_godRays) {
        _godRays->removeFromParent(true);
        _godRays.reset();
    }
    if (_lock) {
        // Over every screen, from where it stands now.
        if (plat::Stage* s = stage()) {
            plat::Point at = localToGlobal({0, 0});
            s->addChild(_lock);
            _lock->setPosition(at.x, at.y);
        }
        std::weak_ptr<plat::Image> weak = _lock;
        throwOff(*_lock, [weak] {
            if (auto l = weak.lock()) l->removeFromParent(true);
        });
    }
    if (levelCountTf) {
        levelCountTf->setVisible(true);
        levelCountTf->setAlpha(0);
        levelCountTf->setScale(0.1);
        tweens().to(levelCountTf.get(), 1, alphaTo(1));
        plat::TweenVars pop;
        pop.set("scaleX", 1).set("scaleY", 1);
        pop.ease = plat::ease::elasticOut;
        tweens().to(levelCountTf.get(), 2, std::move(pop));
    }
    dispatchEventWith(STAR_PARTICLE);
}

void PipeLevelVC::rotate(plat::DisplayObject& display, double time) {
    plat::TweenVars spin;
    spin.set("rotation", display.rotation() + 2 * std::numbers::pi);
    spin.ease = plat::ease::linear;
    spin.repeat = -1;
    tweens().to(&display, time, std::move(spin));
}

void PipeLevelVC::addClickListener() {
    if (isDisposed()) return;
    _answersTaps = true;
    addEventListener(plat::TouchEvent::TOUCH, this, &PipeLevelVC::onTouch);
}

void PipeLevelVC::onTouch(plat::TouchEvent& e) {
    if (!e.endedOver(this)) return;
    LevelClickedEvent clicked(LEVEL_CLICKED, levelId, worldId);
    dispatchEvent(clicked);
}

void PipeLevelVC::addTextInput() {
    worldIdInput = makeInput("1", -60, 20, 40, "0-9", 1);
    levelIdInput = makeInput("1", 0, 20, 60, "0-9", 3);
    PipeBaseVC::addTextInput();
}

void PipeLevelVC::releaseLock() {
    // Wherever it is: on the node or tumbling at the top of the stage.
    if (_lock) {
        _lock->removeFromParent(true);
        _lock.reset();
    }
}

void PipeLevelVC::dispose() {
    if (isDisposed()) return;
    // The lock may be tumbling on the stage, outside the piece.
    releaseLock();
    PipeBaseVC::dispose();
}

}  // namespace qm
