/*
 * Turns a percentage into an indicator position, a shadow over the spent part of the bar and the
 * state of three stars. addContent must run first, because updateStarPos uses the star images it
 * creates, while updatePercentage does nothing until the bar exists. Each accepted percentage then
 * moves the indicator, by a tween or at once, and followIndicator redraws the shadow and the green
 * highlight from where the indicator stands. The same call compares the percentage with the marks
 * to start a pulse, fill stars or lose one. The previous percentage, the full flags and the
 * pulsing star's index carry over from call to call.
 */
#include "screens/playscreen/view/HeatmeterVC.h"

#include <algorithm>
#include <cmath>

#include "modules/resources/model/AssetList.h"
#include "modules/resources/model/IAssetModel.h"
#include "platform/core/Random.h"
#include "platform/display/Stage.h"
#include "screens/playscreen/view/Motion.h"
#include "screens/playscreen/view/PlayScreenVC.h"

namespace qm {

namespace {
constexpr double STAR_PULSE_SCALE = 1.2;
// Percent points above a mark in which a pulse may start: with a mark of 50, from 50 to 53
// inclusive.
constexpr int PULSE_WINDOW = 3;
}  // namespace

HeatmeterVC::HeatmeterVC() = default;

HeatmeterVC::~HeatmeterVC() = default;

// Children are added back to front, so the frame ends up over the bar, the shadow, the stars and
// the indicator.
void HeatmeterVC::addContent(IAssetModel& assetModel) {
    _assetModel = &assetModel;
    _fullTexture = assetModel.getTexture(AssetList::HEATMETER_FULL_STAR);
    _emptyTexture = assetModel.getTexture(AssetList::HEATMETER_EMPTY_STAR);

    _bar = addChild(std::make_shared<plat::Image>(assetModel.getTexture(AssetList::HEATMETER_COLOR)));
    // The width of 1 is a placeholder that followIndicator replaces at the end of this method. The
    // height leaves 3 free above and below within the bar.
    _shadow = addChild(std::make_shared<plat::Quad>(1, std::max(0.0, _bar->height() - 6), 0x000000));
    _shadow->setAlpha(0.5);
    _shadow->setY(_bar->y() + 3);
    for (std::size_t k = 0; k < _stars.size(); ++k) {
        auto star = addChild(std::make_shared<plat::Image>(_fullTexture));
        star->alignPivotCenter();
        // Provisional places at 25, 50 and 75 % of the bar. The stars stay transparent until
        // updateStarPos moves them to the real marks.
        star->setPosition(_bar->x() + _bar->width() * 0.25 * static_cast<double>(k + 1),
                          _bar->y() + _bar->height() / 2);
        star->setAlpha(0);
        _stars[k] = star;
    }
    _indicator = addChild(std::make_shared<plat::Image>(assetModel.getTexture(AssetList::HEATMETER_INDICATOR)));
    _indicator->setY(_bar->y() + _bar->height() - 5 - _indicator->height());
    _frame = addChild(std::make_shared<plat::Image>(assetModel.getTexture(AssetList::HEATMETER_BG)));
    _frame->setPosition(_bar->x() + (_bar->width() - _frame->width()) / 2,
                        _bar->y() + (_bar->height() - _frame->height()) / 2);

    // 100 %: the indicator at the right end, every star full.
    newIndicatorX = static_cast<int>(std::floor(indicatorXFor(100)));
    _indicator->setX(newIndicatorX);
    followIndicator();
}

// The indicator's left edge travels over the bar's width less its own, so at 100 % its right edge
// meets the bar's end. With a bar at 0 that is 400 wide and an indicator 40 wide, 100 % gives 360
// and 50 % gives 180.
double HeatmeterVC::indicatorXFor(int per) const {
    const double left = _bar->x(), right = _bar->x() + _bar->width();
    return left + (right - _indicator->width() - left) * per / 100.0;
}

// The marks should rise from first to third, since updatePercentage tests the highest one first
// and stops at the first match. Stars are placed on the full bar width, so a mark of 50 on a 400
// wide bar puts the star's centre at 200.
void HeatmeterVC::updateStarPos(int first, int second, int third) {
    _firstMin = first;
    _secondMin = second;
    _thirdMin = third;
    const int marks[] = {first, second, third};
    for (std::size_t k = 0; k < _stars.size(); ++k) {
        _stars[k]->setX(_bar->x() + _bar->width() * marks[k] / 100.0);
        motion::to(*_stars[k], 0.3, {{"alpha", 1}});
    }
}

// Runs on every step of the indicator's tween. The shadow's right end stays 5 short of the bar's
// end while its width changes: with the bar ending at 400 and a 40 wide indicator at 180, the
// width is 400 - 180 - 4 - 24 = 192 and x is 203. The green quad covers what is left of the way to
// newIndicatorX, so it shrinks to nothing as the indicator arrives.
void HeatmeterVC::followIndicator() {
    const double right = _bar->x() + _bar->width();
    const double w = std::max(0.0, std::floor(right - _indicator->x() - 4 - 0.6 * _indicator->width()));
    _shadow->setSize(w, _shadow->naturalHeight());
    _shadow->setX(right - 5 - w);
    if (_greenQuad) {
        _greenQuad->setSize(std::max(0.0, newIndicatorX - _indicator->x()), _greenQuad->naturalHeight());
        _greenQuad->setX(_indicator->x() + _indicator->width() / 2);
    }
}

void HeatmeterVC::removeHighlight() {
    if (_greenQuad) _greenQuad->removeFromParent(true);
    // followIndicator tests this pointer, so it must not go on naming the disposed quad.
    _greenQuad = nullptr;
}

void HeatmeterVC::updatePercentage(int per, bool force) {
    // Zero and negative values are ignored altogether: indicator, stars and _prevPer keep their
    // last state.
    if (per <= 0 || !_bar) return;
    per = std::min(per, 100);
    newIndicatorX = static_cast<int>(std::floor(indicatorXFor(per)));
    plat::TweenEngine::main().killTweensOf(_indicator.get());

    // A gain is marked in green. The position test matters on the first update: _prevPer is still
    // 0, but the indicator already stands at the right end, so there is no way to mark.
    if (per > _prevPer && !force && newIndicatorX > _indicator->x()) {
        removeHighlight();
        _greenQuad = addChild(std::make_shared<plat::Quad>(newIndicatorX - _indicator->x(), _bar->height(), 0x00FF00));
        _greenQuad->setAlpha(0.8);
        _greenQuad->setPosition(_indicator->x() + _indicator->width() / 2, _bar->y());
        // The new quad was added on top of everything, so the frame has to be raised over it
        // again.
        bringToFront(_frame.get());
    }
    if (force) {
        removeHighlight();
        _indicator->setX(newIndicatorX);
        // No tween runs in this case, so the shadow has to be brought up to date by hand.
        followIndicator();
    } else {
        plat::TweenVars vars;
        vars.set("x", newIndicatorX);
        vars.ease = plat::ease::linear;
        vars.onUpdate = [this] { followIndicator(); };
        vars.onComplete = [this] { removeHighlight(); };
        plat::TweenEngine::main().to(_indicator.get(), 1, std::move(vars));
    }

    int pick = -1;
    // The highest matching mark wins. With marks 20, 50 and 80, a value of 82 picks the third
    // star, 52 the second, and 54 none. A pulse already running is left alone, and it goes on
    // after the percentage leaves the window until a star is lost.
    if (_thirdMin <= per && per <= _thirdMin + PULSE_WINDOW)
        pick = 2;
    else if (_secondMin <= per && per <= _secondMin + PULSE_WINDOW)
        pick = 1;
    else if (_firstMin <= per && per <= _firstMin + PULSE_WINDOW)
        pick = 0;
    if (pick >= 0 && !isScaleEffectActive) scaleUpDownEffect(true, pick);

    // Stars that are regained fill silently. A loss plays just once, because starLose clears the
    // full flag tested here. When a drop passes two marks in one call, the lower star flies off
    // and the higher one is merely emptied: with marks 20, 50 and 80, going from 82 to 30 loses
    // the second star and blanks the third.
    if (per >= _thirdMin) {
        for (int k = 0; k < 3; ++k) showStar(k, true);
    } else if (per >= _secondMin) {
        showStar(0, true);
        showStar(1, true);
        if (isStarFull(2)) starLose(2);
    } else if (per >= _firstMin) {
        showStar(0, true);
        if (isStarFull(1)) starLose(1);
        showStar(2, false);
    } else {
        if (isStarFull(0)) starLose(0);
        showStar(1, false);
        showStar(2, false);
    }
    _prevPer = per;
}

void HeatmeterVC::showStar(int star, bool full) {
    _starFull[static_cast<std::size_t>(star)] = full;
    _stars[static_cast<std::size_t>(star)]->setTexture(full ? _fullTexture : _emptyTexture);
}

// The event goes out first, so its listeners still see the star as full and prevPer() as the value
// before the drop.
void HeatmeterVC::starLose(int star) {
    dispatchEventWith(PlayScreenVC::STAR_LOSE, true);
    if (_assetModel) _assetModel->playSound("sounds/Star_lose.mp3", 0.3);
    // One flag guards every pulse: whichever star pulses stops with the loss.
    for (int k = 0; k < 3; ++k) scaleUpDownEffect(false, k);
    showStar(star, false);
    flyOff(*_stars[static_cast<std::size_t>(star)]);
}

// The copy lives on the stage, or on the root if there is no stage, so it can leave the meter's
// area. If the meter is its own root there is nowhere to put it and nothing flies.
void HeatmeterVC::flyOff(const plat::Image& star) {
    plat::DisplayObject* top = stage();
    auto* layer = dynamic_cast<plat::DisplayObjectContainer*>(top ? top : root());
    if (!layer || layer == this) return;
    // The pivot is the star's centre, so this is the centre in global coordinates, where the
    // equally centred copy starts.
    const plat::Point at = star.localToGlobal({star.pivotX(), star.pivotY()});
    auto copy = std::make_shared<plat::Image>(_fullTexture);
    copy->alignPivotCenter();
    copy->setPosition(at.x, at.y);
    copy->setTouchable(false);
    layer->addChild(copy);
    plat::TweenVars vars;
    vars.set("rotation", 40);
    vars.physics = plat::PhysicsMotion{50, -400, 0, 700, 0};
    vars.onComplete = motion::removal(copy);
    plat::TweenEngine::main().to(copy.get(), 3, std::move(vars));
}

// Switching on does not check for a running pulse; updatePercentage does that beforehand.
// Switching off acts just on the star that is pulsing, so the caller may try all three.
void HeatmeterVC::scaleUpDownEffect(bool isActive, int star) {
    plat::Image& s = *_stars[static_cast<std::size_t>(star)];
    if (isActive) {
        isScaleEffectActive = true;
        _pulsingStar = star;
        beat(star);
        return;
    }
    if (_pulsingStar != star) return;
    _pulsingStar = -1;
    _scaleUpDownCounter = 0;
    // Limited to the scale, so that a fade-in started by updateStarPos can finish.
    plat::TweenEngine::main().killTweensOf(&s, std::vector<std::string>{"scale"});
    motion::to(s, 0.1 + plat::random01() * 0.2, {{"scale", 1}});
    isScaleEffectActive = false;
}

void HeatmeterVC::beat(int star) {
    plat::Image& s = *_stars[static_cast<std::size_t>(star)];
    // Beats quicken as the counter grows: 0.3 s for each half at first, 0.1 s after five beats,
    // and from the seventh on the floor of 0.05 s.
    const double d = std::max(0.05, 0.3 - 0.04 * _scaleUpDownCounter);
    motion::to(s, d, {{"scale", STAR_PULSE_SCALE}}, [this, star, d] {
        motion::to(*_stars[static_cast<std::size_t>(star)], d, {{"scale", 1}}, [this, star] {
            // Checked after each full beat, so a pulse that has been switched off cannot start
            // another one.
            if (_pulsingStar != star) return;
            ++_scaleUpDownCounter;
            beat(star);
        });
    });
}

void HeatmeterVC::dispose() {
    if (isDisposed()) return;
    removeHighlight();
    plat::Sprite::dispose();
}

}  // namespace qm
