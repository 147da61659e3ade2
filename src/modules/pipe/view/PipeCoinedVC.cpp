#include "modules/pipe/view/PipeCoinedVC.h"

#include <algorithm>

#include "GameConfig.h"
#include "modules/level/model/TileTypes.h"
#include "modules/resources/model/AssetList.h"
#include "modules/resources/model/IAssetModel.h"
#include "modules/sound/model/SoundList.h"
#include "platform/core/Random.h"
#include "platform/display/Juggler.h"
#include "platform/tween/TweenEngine.h"

namespace qm {

namespace {
plat::TweenEngine& tweens() {
    return plat::TweenEngine::main();
}
constexpr int SHINE_FRAME = 9;  // the prize rests here between shines

plat::TweenVars alphaTo(double alpha) {
    plat::TweenVars v;
    v.set("alpha", alpha);
    return v;
}
}  // namespace

void PipeCoinedVC::initialize(IAssetModel& assetModel) {
    buildLayers(assetModel, TileTypes::PIPE_COINED, AssetList::COIN_PIPE_BASE, AssetList::COIN_PIPE_BASE_RED,
                AssetList::COIN_PIPE_BASE_CYAN);
    addFillClips({{Directions::UP, AssetList::COIN_PIPE_UP_ANIM_PREFIX}});
    centrePivot();
    addAdditionalContents();
    allowToRotate = GameConfig::isEditorMode;
}

void PipeCoinedVC::addPrize(const std::string& rewardType) {
    if (isDisposed() || !_assetModel) return;
    const std::string* anim = nullptr;
    double dirtY = 0;
    if (rewardType == COIN) {
        anim = &AssetList::COIN_PIPE_COIN_ANIM;
        dirtY = 8;
    } else if (rewardType == QMARK) {
        anim = &AssetList::COIN_PIPE_QUESTION_MARK_ANIM;
        dirtY = 6;
    } else {
        return;
    }
    dropPrize();
    _rewardType = rewardType;
    _rewardAnim = std::make_shared<plat::MovieClip>(_assetModel->getTextures(*anim), 16);
    _rewardAnim->alignPivotCenter();
    _rewardAnim->setScale(1);
    _rewardAnim->setLoop(false);
    _rewardAnim->pause();
    plat::Juggler::main().add(_rewardAnim.get());
    shine();
    // On the view, above the inner piece: the prize does not turn with the piece.
    addChild(_rewardAnim);
    _dirt = makeImage(AssetList::COIN_PIPE_DIRT);
    _dirt->alignPivotCenter();
    _dirt->setPosition(0, dirtY);
    addChild(_dirt);
}

void PipeCoinedVC::shine() {
    if (!_rewardAnim) return;
    _rewardAnim->setCurrentFrame(SHINE_FRAME);
    _shineCall = tweens().delayedCall(
        1 + 5 * plat::random01(),
        [this] {
            _shineCall = 0;
            if (!_rewardAnim || isDisposed()) return;
            plat::TweenVars run;
            run.frame = _rewardAnim->numFrames() - 1;
            run.ease = plat::ease::linear;
            run.onComplete = [this] {
                if (!isDisposed()) shine();
            };
            tweens().to(_rewardAnim.get(), 0.8, std::move(run));
        },
        this, this);
}

void PipeCoinedVC::stopShine() {
    plat::Clock::main().cancel(_shineCall);
    _shineCall = 0;
    if (_rewardAnim) tweens().killTweensOf(_rewardAnim.get(), std::vector<std::string>{"currentFrame"});
}

void PipeCoinedVC::startAnimation(std::function<void()>) {
    if (isDisposed()) return;
    if (_rewardAnim) _rewardAnim->setAlpha(0);
    if (_dirt) _dirt->setAlpha(0);
    // The caller's callback is not used: the prize shows when the piece has landed.
    PipeBaseVC::startAnimation([this] {
        if (_rewardAnim) tweens().to(_rewardAnim.get(), 0.3, alphaTo(1));
        if (_dirt) tweens().to(_dirt.get(), 0.3, alphaTo(1));
    });
}

void PipeCoinedVC::onAnimComplete(int realDirection) {
    if (isFirstPlay) {
        isFirstPlay = false;
        if (_rewardAnim) {
            if (_dirt) {
                std::weak_ptr<plat::Image> weakDirt = _dirt;
                plat::TweenVars away = alphaTo(0);
                away.onComplete = [this, weakDirt, guard = plat::LifeGuard(this)] {
                    auto dirt = weakDirt.lock();
                    if (!dirt) return;
                    if (guard.alive() && _dirt == dirt) _dirt.reset();
                    dirt->removeFromParent(true);
                };
                tweens().to(_dirt.get(), 0.5, std::move(away));
            }
            stopShine();
            // From now on the prize loops for the rest of the level.
            _rewardAnim->setLoop(true);
            _rewardAnim->stop();
            _rewardAnim->play();
            plat::Juggler::main().add(_rewardAnim.get());
            if (_rewardType == COIN) dispatchEventWith(ADD_COIN_TO_SCORE_MODEL);
            playSound(SoundList::COIN_COLLECT_1, 1);
        }
    }
    PipeBaseVC::onAnimComplete(realDirection);
}

void PipeCoinedVC::dropPrize() {
    stopShine();
    if (_rewardAnim) {
        _rewardAnim->removeFromParent(true);
        _rewardAnim.reset();
    }
    if (_dirt) {
        _dirt->removeFromParent(true);
        _dirt.reset();
    }
}


}  // namespace qm
