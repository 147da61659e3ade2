#include "modules/pipe/view/PipeWorldUnlockVC.h"

#include <algorithm>
#include <cmath>

#include "GameConfig.h"
#include "modules/level/model/TileTypes.h"
#include "modules/resources/model/AssetList.h"
#include "modules/resources/model/IAssetModel.h"
#include "modules/sound/model/SoundList.h"
#include "platform/core/Log.h"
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

plat::TextFieldPtr makeLabel(const std::string& text, double y) {
    auto tf = std::make_shared<plat::TextField>(120, 40, text, GameConfig::MAIN_FONT, 22, 0xffffff);
    tf->setHAlign(plat::HAlign::Center);
    tf->setVAlign(plat::VAlign::Center);
    tf->setAutoScale(true);
    // White on the pale glass and the water reads only with a dark rim.
    tf->setGlow(plat::TextGlow::outline());
    tf->setTouchable(false);
    tf->setPosition(-60, y);
    return tf;
}
}  // namespace

void PipeWorldUnlockVC::initialize(IAssetModel& assetModel) {
    _assetModel = &assetModel;
    _type = TileTypes::PIPE_WORLD_UNLOCK;
    _shine = makeImage(AssetList::WORLD_GATE_SHINE);
    _basePipe = makeImage(AssetList::WORLD_GATE_GLASS);
    const double w = _basePipe->width(), h = _basePipe->height();

    // A one-pixel column scaled to the water's height, its pivot on its bottom edge, so it grows
    // upwards from the bottom of the glass.
    _water = std::make_shared<plat::Quad>(102, 1, 0x009fe3);
    _water->setPivot(0, 1);
    _water->setPosition((w - 102) / 2, h);
    _water->setScaleY(2);
    _water->setAlpha(0);
    _waterLayer->addChild(_water);
    _tGlow = makeImage(AssetList::WORLD_GATE_GLOW_TOP);
    _tGlow->setColor(0x00ffff);
    _tGlow->setPivot(0, _tGlow->height());
    _tGlow->setPosition((w - _tGlow->width()) / 2, h);
    _tGlow->setAlpha(0);
    _waterLayer->addChild(_tGlow);
    _bGlow = makeImage(AssetList::WORLD_GATE_GLOW_BOTTOM);
    _bGlow->setColor(0x00ffff);
    _bGlow->setAlpha(0);
    _waterLayer->addChild(_bGlow);

    _overEffectLayer->addChild(_shine);
    _overEffectLayer->addChild(_basePipe);
    _star = makeImage(AssetList::HEATMETER_FULL_STAR);
    _star->alignPivotCenter();
    _star->setPosition(w / 2, h / 2);
    _overEffectLayer->addChild(_star);
    centrePivot();
    addAdditionalContents();

    if (!GameConfig::isEditorMode) {
        _worldTf = makeLabel("World " + std::to_string(worldId + 1), -60);
        _coinTf = makeLabel("0/" + std::to_string(totalStar), 20);
        addChild(_worldTf);
        addChild(_coinTf);
    }
}

void PipeWorldUnlockVC::updateStarAndCoin(int userStars, std::uint32_t coins) {
    _userStars = userStars;
    coinAmount = coins;
    if (_coinTf) _coinTf->setText(std::to_string(userStars) + "/" + std::to_string(totalStar));
}

double PipeWorldUnlockVC::targetHeight() const {
    // A gate that asks for no star has no share to show: no water rises (its unlock fills it).
    if (totalStar <= 0) return 0;
    double share = static_cast<double>(_userStars) / static_cast<double>(totalStar);
    return std::min(FULL, std::floor(share * FULL));
}

void PipeWorldUnlockVC::playForward(int realDirection, bool instantFill) {
    if (isDisposed() || !_water) return;
    _realDirection = realDirection;
    _hasFilled = true;
    if (instantFill) {
        dropLabels();
        tweens().killTweensOf(_water.get());
        _water->setScaleY(FULL);
        _water->setAlpha(1);
        _tGlow->setAlpha(1);
        _bGlow->setAlpha(1);
        _tGlow->setScaleY(1);
        reportInstantly([this, realDirection] { raiseFilled(realDirection); });
        return;
    }
    _water->setAlpha(1);
    playFillSound();
    // Reports whenever the stars held meet the stars needed, more than needed included: a
    // bottle that stands full always lets the map's water pass.
    riseTo(targetHeight(), 1.5, 0, _userStars >= totalStar);
}

void PipeWorldUnlockVC::riseTo(double height, double seconds, double delay, bool report) {
    tweens().killTweensOf(_water.get(), std::vector<std::string>{"scaleY"});
    plat::TweenVars rise;
    rise.set("scaleY", std::max(height, 0.0));
    rise.delay = delay;
    rise.ease = plat::ease::quadOut;
    rise.onUpdate = [this] { onWaterStep(); };
    if (report)
        rise.onComplete = [this] {
            onWaterStep();
            if (!isDisposed()) raiseFilled(_realDirection);
        };
    else
        rise.onComplete = [this] { onWaterStep(); };
    tweens().to(_water.get(), seconds, std::move(rise));
}

void PipeWorldUnlockVC::onWaterStep() {
    if (!_water || isDisposed()) return;
    const double h = _water->scaleY();
    if (h > 10) {
        _tGlow->setAlpha(1);
        _bGlow->setAlpha(1);
    }
    _tGlow->setScaleY(h / FULL);
}

void PipeWorldUnlockVC::dropLabels() {
    for (auto* item : {&_worldTf, &_coinTf}) {
        if (!*item) continue;
        (*item)->removeFromParent(true);
        item->reset();
    }
    if (_star) {
        _star->removeFromParent(true);
        _star.reset();
    }
}

void PipeWorldUnlockVC::addUnlockPop() {
    if (isDisposed() || _unlockContainer) return;
    _unlockContainer = std::make_shared<plat::Sprite>();
    _unlockImage = makeImage(AssetList::WORLD_GATE_POINTER);
    _unlockImageText = makeImage(AssetList::WORLD_GATE_POINTER_TEXT);
    _unlockContainer->addChild(_unlockImage);
    _unlockContainer->addChild(_unlockImageText);
    const double pw = _unlockImage->width(), ph = _unlockImage->height();
    _unlockImageText->setPosition((pw - _unlockImageText->width()) / 2,
                                  (ph - _unlockImageText->height()) / 2);
    _unlockContainer->setPivot(pw / 2, ph / 2);
    // Near the left edge of the map the pointer points from the right.
    if (columnIndex <= 1) {
        _unlockImage->setScaleX(-1);
        _unlockImage->setX(pw);
        _unlockImageText->setX(_unlockImageText->x() + 30);
        _unlockContainer->setX(230);
    } else {
        _unlockContainer->setX(-110);
    }
    _unlockContainer->setY(60);
    _unlockContainer->setScale(0.1);
    _unlockContainer->setAlpha(0);
    _overEffectLayer->addChild(_unlockContainer);
    plat::TweenVars pop;
    pop.set("scaleX", 1).set("scaleY", 1).set("alpha", 1);
    pop.ease = plat::ease::elasticOut;
    tweens().to(_unlockContainer.get(), 1, std::move(pop));
    _unlockContainer->addEventListener(plat::TouchEvent::TOUCH, this, &PipeWorldUnlockVC::onPointerTouch);
}

void PipeWorldUnlockVC::onPointerTouch(plat::TouchEvent& e) {
    if (_unlockContainer && e.endedOver(_unlockContainer.get())) dispatchEventWith(UNLOCK_CLICKED);
}

void PipeWorldUnlockVC::unlocked() {
    if (isDisposed()) return;
    // The unlock needs the pointer and the side an earlier fill came in by; without them there is
    // no water run to continue.
    if (!_unlockContainer || !_hasFilled) {
        plat::Log::line("PipeWorldUnlockVC: world " + std::to_string(worldId) +
                        " unlocked while its gate shows no pointer or has not been reached; nothing to do");
        return;
    }
    playSound(SoundList::WORLD_UNLOCK, 0.3);
    _unlockContainer->removeEventListener(plat::TouchEvent::TOUCH, this, &PipeWorldUnlockVC::onPointerTouch);
    tweens().killTweensOf(_unlockContainer.get());
    std::weak_ptr<plat::Sprite> pointer = _unlockContainer;
    plat::TweenVars shrink;
    shrink.set("scaleX", 0.1).set("scaleY", 0.1).set("alpha", 0);
    shrink.ease = plat::ease::elasticIn;
    shrink.onComplete = [pointer] {
        if (auto p = pointer.lock()) p->removeFromParent(true);
    };
    tweens().to(_unlockContainer.get(), 1, std::move(shrink));

    for (plat::DisplayObject* item :
         {static_cast<plat::DisplayObject*>(_worldTf.get()), static_cast<plat::DisplayObject*>(_coinTf.get()),
          static_cast<plat::DisplayObject*>(_star.get())}) {
        if (!item) continue;
        std::weak_ptr<plat::DisplayObject> weak = item->sharedAs<plat::DisplayObject>();
        plat::TweenVars out = alphaTo(0);
        out.onComplete = [weak] {
            if (auto o = weak.lock()) o->removeFromParent(true);
        };
        tweens().to(item, 1, std::move(out));
    }
    // The running rise gives way; only this one reports.
    _water->setAlpha(1);
    riseTo(FULL, 1, 0.2, true);
    tweens().delayedCall(
        1,
        [this] {
            if (!isDisposed()) dispatchEventWith(STAR_PARTICLE);
        },
        this, this);
}

void PipeWorldUnlockVC::addTextInput() {
    totalStarInput = makeInput("60", -60, 20, 60, "0-9", 3);
    worldIdInput = makeInput("1", 0, 20, 40, "0-9", 1);
    PipeBaseVC::addTextInput();
}

}  // namespace qm
