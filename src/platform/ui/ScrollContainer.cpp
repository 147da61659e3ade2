#include "platform/ui/ScrollContainer.h"

#include <algorithm>
#include <cmath>

#include "platform/input/TouchEvent.h"
#include "platform/ui/SliceGeometry.h"

namespace plat {

namespace {
constexpr double kFrictionPerMs = 0.996;  // velocity kept per millisecond of a throw
constexpr double kStopSpeed = 0.02;       // px per ms
constexpr double kMaxSpeed = 8;           // px per ms
constexpr double kSampleWindow = 100;     // ms of movement the throw speed is taken from
}  // namespace

ScrollContainer::ScrollContainer(double width, double height)
    : _content(std::make_shared<Sprite>()), _viewW(std::max(0.0, width)), _viewH(std::max(0.0, height)) {
    DisplayObjectContainer::addChildAt(_content, 0);
    setClipRect(Rectangle{0, 0, _viewW, _viewH});
    addEventListener(TouchEvent::TOUCH, this, &ScrollContainer::onTouch);
}

ScrollContainer::~ScrollContainer() {
    stopThrow();
}

void ScrollContainer::addChildAt(const DisplayObjectPtr& child, int index) {
    if (child == _content) {
        DisplayObjectContainer::addChildAt(child, index);
        return;
    }
    _content->addChildAt(child, index);
}

void ScrollContainer::setSize(double width, double height) {
    _viewW = std::max(0.0, width);
    _viewH = std::max(0.0, height);
    setClipRect(Rectangle{0, 0, _viewW, _viewH});
}

void ScrollContainer::setWidth(double w) {
    setSize(slice::unscaled(w, scaleX()), _viewH);
}
void ScrollContainer::setHeight(double h) {
    setSize(_viewW, slice::unscaled(h, scaleY()));
}

void ScrollContainer::place(double h, double v) {
    if (h == _h && v == _v) return;
    _h = h;
    _v = v;
    _content->setPosition(-_h, -_v);
    dispatchEventWith(SCROLL);
}

void ScrollContainer::setHorizontalScrollPosition(double v) {
    stopThrow();
    if (std::isfinite(v)) place(v, _v);
}

void ScrollContainer::setVerticalScrollPosition(double v) {
    stopThrow();
    if (std::isfinite(v)) place(_h, v);
}

double ScrollContainer::maxHorizontalScrollPosition() const {
    auto b = _content->contentBounds(Matrix{});
    return b ? std::max(0.0, b->right() - _viewW) : 0;
}

double ScrollContainer::maxVerticalScrollPosition() const {
    auto b = _content->contentBounds(Matrix{});
    return b ? std::max(0.0, b->bottom() - _viewH) : 0;
}

void ScrollContainer::setHorizontalScrollEnabled(bool on) {
    _hEnabled = on;
    if (!on) _velX = 0;
}

void ScrollContainer::setVerticalScrollEnabled(bool on) {
    _vEnabled = on;
    if (!on) _velY = 0;
}

void ScrollContainer::stopScrolling() {
    stopThrow();
    _dragging = false;
    _touchId = -1;
    _samples.clear();
}

std::optional<Rectangle> ScrollContainer::contentBounds(const Matrix& toSpace) const {
    return toSpace.transformRect({0, 0, _viewW, _viewH});
}

DisplayObject* ScrollContainer::hitTest(Point local) {
    if (!visible() || !touchable()) return nullptr;
    if (!Rectangle{0, 0, _viewW, _viewH}.contains(local.x, local.y)) return nullptr;
    // Empty parts of the view still take drags.
    if (DisplayObject* hit = DisplayObjectContainer::hitTest(local)) return hit;
    return this;
}

void ScrollContainer::onTouch(TouchEvent& e) {
    Touch* t = e.getTouch(this);
    if (!t) return;
    switch (t->phase()) {
        case TouchPhase::Began:
            if (_touchId >= 0) break;
            stopThrow();
            _touchId = t->id();
            _dragging = false;
            _samples.clear();
            _startGlobal = {t->globalX(), t->globalY()};
            break;
        case TouchPhase::Moved: {
            if (t->id() != _touchId) break;
            if (!_dragging) {
                double dx = t->globalX() - _startGlobal.x, dy = t->globalY() - _startGlobal.y;
                bool past = (_hEnabled && std::abs(dx) > DRAG_THRESHOLD) ||
                            (_vEnabled && std::abs(dy) > DRAG_THRESHOLD);
                if (!past) break;
                _dragging = true;
                t->claim(this);  // from now on this touch is a scroll, not a tap
            }
            Point m = t->getMovement(this);
            double h = _h, v = _v;
            if (_hEnabled) h = std::clamp(_h - m.x, 0.0, maxHorizontalScrollPosition());
            if (_vEnabled) v = std::clamp(_v - m.y, 0.0, maxVerticalScrollPosition());
            place(h, v);
            double now = Clock::main().now();
            _samples.push_back({now, _hEnabled ? -m.x : 0, _vEnabled ? -m.y : 0});
            while (!_samples.empty() && now - _samples.front().time > kSampleWindow) _samples.pop_front();
            break;
        }
        case TouchPhase::Ended:
            if (t->id() != _touchId) break;
            _touchId = -1;
            if (_dragging && _throwEnabled) startThrow();
            _dragging = false;
            break;
        default:
            break;
    }
}

void ScrollContainer::startThrow() {
    if (_samples.size() < 2) return;
    double dt = Clock::main().now() - _samples.front().time;
    if (dt <= 0) return;  // no time passed: nothing to carry on with
    double dx = 0, dy = 0;
    for (std::size_t i = 1; i < _samples.size(); ++i) dx += _samples[i].dx, dy += _samples[i].dy;
    _velX = std::clamp(dx / dt, -kMaxSpeed, kMaxSpeed);
    _velY = std::clamp(dy / dt, -kMaxSpeed, kMaxSpeed);
    _samples.clear();
    if (std::hypot(_velX, _velY) < kStopSpeed) return;
    _throwHandler = Clock::main().addFrameHandler([this](double ms) { stepThrow(ms); }, this, this);
}

void ScrollContainer::stepThrow(double ms) {
    if (ms <= 0) return;
    double h = _h, v = _v;
    if (_hEnabled) h = std::clamp(_h + _velX * ms, 0.0, maxHorizontalScrollPosition());
    if (_vEnabled) v = std::clamp(_v + _velY * ms, 0.0, maxVerticalScrollPosition());
    // An edge stops the throw on its axis.
    if (h == _h) _velX = 0;
    if (v == _v) _velY = 0;
    place(h, v);
    double keep = std::pow(kFrictionPerMs, ms);
    _velX *= keep;
    _velY *= keep;
    if (std::hypot(_velX, _velY) < kStopSpeed || (!_hEnabled && !_vEnabled)) stopThrow();
}

void ScrollContainer::stopThrow() {
    if (_throwHandler) Clock::main().removeFrameHandler(_throwHandler);
    _throwHandler = 0;
    _velX = _velY = 0;
}

void ScrollContainer::dispose() {
    stopScrolling();
    Sprite::dispose();
}

bool ScrollContainer::getTweenValue(std::string_view property, double& out) const {
    if (property == "horizontalScrollPosition") {
        out = _h;
        return true;
    }
    if (property == "verticalScrollPosition") {
        out = _v;
        return true;
    }
    return Sprite::getTweenValue(property, out);
}

bool ScrollContainer::setTweenValue(std::string_view property, double value) {
    if (property == "horizontalScrollPosition") {
        setHorizontalScrollPosition(value);
        return true;
    }
    if (property == "verticalScrollPosition") {
        setVerticalScrollPosition(value);
        return true;
    }
    return Sprite::setTweenValue(property, value);
}

}  // namespace plat
