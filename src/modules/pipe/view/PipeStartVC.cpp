#include "modules/pipe/view/PipeStartVC.h"

#include <numbers>

#include "GameConfig.h"
#include "modules/level/model/TileTypes.h"
#include "modules/resources/model/AssetList.h"
#include "modules/sound/model/SoundList.h"
#include "platform/display/Stage.h"
#include "platform/tween/TweenEngine.h"

namespace qm {

namespace {
plat::TweenEngine& tweens() {
    return plat::TweenEngine::main();
}
}  // namespace

PipeStartVC::~PipeStartVC() {
    releaseValve();
}

void PipeStartVC::initialize(IAssetModel& assetModel) {
    buildLayers(assetModel, TileTypes::PIPE_START, AssetList::START_BASE, AssetList::START_BASE_RED,
                AssetList::START_BASE_CYAN);
    auto clip = makeFillClip(AssetList::START_ANIM_PREFIX);
    for (int side : {Directions::LEFT, Directions::RIGHT, Directions::UP, Directions::DOWN})
        fileClip(side, clip);
    centrePivot();
    _valve = makeImage(AssetList::START_VALVE_BG);
    _valve->alignPivotCenter();
    _valve->setPosition(_basePipe->width() / 2, _basePipe->height() * 0.35);
    _overEffectLayer->addChild(_valve);
    addAdditionalContents();
    allowToRotate = GameConfig::isEditorMode;
}

void PipeStartVC::playForward(int realDirection, bool instantFill) {
    if (isDisposed() || !Directions::isSide(realDirection) || activeFillingDirections[realDirection]) return;
    if (instantFill || !_valve) {
        PipeBaseVC::playForward(realDirection, instantFill);
        return;
    }
    playSound(SoundList::VALVE_TURN, 1);
    // Two full turns from rest; a request during the turn starts it again from where it stands,
    // and only the last turn lets the water in.
    tweens().killTweensOf(_valve.get(), std::vector<std::string>{"rotation"});
    plat::TweenVars turn;
    turn.set("rotation", 4 * std::numbers::pi);
    turn.onComplete = [this, realDirection] {
        if (!isDisposed()) PipeBaseVC::playForward(realDirection, false);
    };
    tweens().to(_valve.get(), 1, std::move(turn));
}

void PipeStartVC::emptyPipe(int realDirection) {
    // Drained during the valve turn: the water must not come after all.
    if (_valve) tweens().killTweensOf(_valve.get(), std::vector<std::string>{"rotation"});
    PipeBaseVC::emptyPipe(realDirection);
}

void PipeStartVC::valveAnim(bool active) {
    if (isDisposed() || !_valve) return;
    if (active && !_valveAnimActive) {
        _valveAnimActive = true;
        scaleUpDownEffect(true, _valve.get());
    } else if (!active && _valveAnimActive) {
        _valveAnimActive = false;
        scaleUpDownEffect(false, _valve.get());
    }
}

void PipeStartVC::cyanAnim(int realDir) {
    if (isDisposed()) return;
    if (_valve) {
        valveAnim(false);
        tweens().killTweensOf(_valve.get());
        // Thrown from the top of the stage, so it flies over the neighbouring pieces.
        if (plat::Stage* stage = this->stage()) {
            plat::Point at = _overEffectLayer->localToGlobal({_valve->x(), _valve->y()});
            double angle = _pipe->rotation() + rotation() + _valve->rotation();
            stage->addChild(_valve);
            _valve->setTouchable(false);
            _valve->setPosition(at.x, at.y);
            _valve->setRotation(angle);
        }
        std::weak_ptr<plat::Image> thrown = _valve;
        throwOff(*_valve, [thrown] {
            if (auto v = thrown.lock()) v->removeFromParent(true);
        });
        _valve.reset();
        _thrownValve = thrown;
    }
    PipeBaseVC::cyanAnim(realDir);
}

void PipeStartVC::releaseValve() {
    // Wherever it is: on the piece or flying at the top of the stage.
    if (auto v = _thrownValve.lock()) v->removeFromParent(true);
    _thrownValve.reset();
    if (_valve) _valve->removeFromParent(true);
}

void PipeStartVC::dispose() {
    if (isDisposed()) return;
    _valveAnimActive = false;
    // A thrown valve flies on the stage, outside the piece.
    releaseValve();
    PipeBaseVC::dispose();
}

}  // namespace qm
