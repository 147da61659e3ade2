#include "modules/pipe/view/PipeDesignMed.h"

#include <cmath>
#include <memory>

#include "modules/level/model/WorldModel.h"
#include "modules/pipe/controller/events/PipeEvent.h"
#include "modules/pipe/view/PipeViewEvent.h"
#include "modules/resources/model/AssetModel.h"
#include "platform/framework/Context.h"
#include "platform/input/TouchEvent.h"
#include "screens/leveldesign/controller/events/LevelDesignEvent.h"

namespace qm {

void PipeDesignMed::onRegister() {
    PipeBaseVC& v = view();
    v.initialize(inject<AssetModel>());
    v.id = inject<WorldModel>().getUniqueTileId();

    setTaps(true);
    addViewListener(PipeBaseVC::PIPE_STARTED_TO_FILL, &PipeDesignMed::onStartedToFill);
    addViewListener(PipeBaseVC::PIPE_FILLED, &PipeDesignMed::onFilled);
    addViewListener(PipeBaseVC::PIPE_ROTATED, &PipeDesignMed::onRotated);
    addContextListener(PipeEvent::FILL_PIPE, &PipeDesignMed::onFillPipe);
    addContextListener(PipeEvent::LOCK_ALL_PIPES, &PipeDesignMed::onLockAll);
    addContextListener(PipeEvent::UNLOCK_ALL_PIPES, &PipeDesignMed::onUnlockAll);

    // The chain becomes the lock icon.
    _lockIcon = v.lockImage();
    if (_lockIcon) {
        _lockIcon->setVisible(true);
        _lockIcon->setPosition(40, -40);
        _lockIcon->setScale(0.3);
        showLockState();
        _lockIcon->addEventListener(plat::TouchEvent::TOUCH, this, &PipeDesignMed::onLockClicked);
    }
}

void PipeDesignMed::onRemove() {
    if (_lockIcon)
        _lockIcon->removeEventListener(plat::TouchEvent::TOUCH, this, &PipeDesignMed::onLockClicked);
}

void PipeDesignMed::setTaps(bool on) {
    if (on)
        addViewListener(plat::TouchEvent::TOUCH, &PipeDesignMed::onPipeClick);
    else
        removeViewListener(plat::TouchEvent::TOUCH, &PipeDesignMed::onPipeClick);
}

bool PipeDesignMed::answersTaps() const {
    return view().hasListener(plat::TouchEvent::TOUCH, const_cast<PipeDesignMed*>(this),
                              &PipeDesignMed::onPipeClick);
}

plat::Point PipeDesignMed::rootLocation(const plat::Touch& touch) {
    auto root = context().contextView();
    return touch.getLocation(root.get());
}

void PipeDesignMed::onPipeClick(plat::TouchEvent& e) {
    PipeBaseVC& v = view();
    plat::Touch* touch = e.getTouch(&v);
    if (!touch) return;
    switch (touch->phase()) {
        case plat::TouchPhase::Began:
            _isMoved = false;
            _startPoint = rootLocation(*touch);
            break;
        case plat::TouchPhase::Moved: {
            if (auto move = v.pipeTouchMoveFunction) move(*touch);
            if (!v.isDragActive || _isMoved) break;
            plat::Point now = rootLocation(*touch);
            double distance = std::hypot(now.x - _startPoint.x, now.y - _startPoint.y);
            if (std::floor(distance) > DRAG_DISTANCE) {
                _isMoved = true;
                // The editor screen answers by setting the drag callbacks, used from the next move on.
                LevelDesignEvent drag(LevelDesignEvent::PIPE_LONG_CLICKED, v.sharedAs<PipeBaseVC>());
                dispatch(drag);
            }
            break;
        }
        case plat::TouchPhase::Ended:
            if (auto end = v.pipeTouchEndFunction) end();
            if (!_isMoved) v.rotatePipeOnClick();
            break;
        default:
            break;
    }
}

void PipeDesignMed::showLockState() {
    if (_lockIcon) _lockIcon->setAlpha(view().isLocked ? 1 : 0.2);
}

void PipeDesignMed::onLockClicked(plat::TouchEvent& e) {
    if (!_lockIcon || !e.getTouch(_lockIcon.get(), plat::TouchPhase::Ended)) return;
    view().isLocked = !view().isLocked;
    showLockState();
}

void PipeDesignMed::onStartedToFill(plat::Event&) {
    setTaps(false);
    PipeEvent started(PipeEvent::PIPE_STARTED_TO_FILL, view().rowIndex, view().columnIndex, -1);
    dispatch(started);
}

void PipeDesignMed::onFilled(PipeFilledEvent& e) {
    // In the editors world map pieces report their fills too.
    PipeEvent filled(PipeEvent::PIPE_FILLED, view().rowIndex, view().columnIndex, -1, view().filledDirections,
                     e.dir());
    dispatch(filled);
}

void PipeDesignMed::onRotated(plat::Event&) {
    PipeEvent rotated(PipeEvent::PIPE_ROTATE_COMPLETED, -1, -1, -1);
    dispatch(rotated);
}

void PipeDesignMed::onFillPipe(PipeEvent& e) {
    if (e.addresses(view().rowIndex, view().columnIndex)) view().playForward(e.realDirection());
}

void PipeDesignMed::onLockAll(plat::Event&) {
    setTaps(false);
    view().activateInput(true);
}

void PipeDesignMed::onUnlockAll(plat::Event&) {
    setTaps(true);
    view().activateInput(false);
}

}  // namespace qm
