#include "platform/display/DisplayObject.h"

#include <cmath>

#include "platform/core/Clock.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Juggler.h"
#include "platform/display/RenderSupport.h"
#include "platform/display/Stage.h"
#include "platform/tween/TweenEngine.h"

namespace plat {

DisplayObject::~DisplayObject() {
    // Nothing may still aim at this object once it is gone.
    endEverythingAimedAtThis();
}

void DisplayObject::endEverythingAimedAtThis() {
    TweenEngine::main().killTweensOf(this);
    // Delayed calls, frame handlers and owned timers.
    Clock::main().endAllAimedAt(this, this);
    if (auto* animated = dynamic_cast<Animatable*>(this)) Juggler::main().remove(animated);
}

void DisplayObject::setRotation(double radians) {
    changeTo(_rotation, normalizeAngle(radians));
}

void DisplayObject::setRequiresRedraw() {
    DisplayObject* o = this;
    while (o->_parent) o = o->_parent;
    if (o->_isStage) static_cast<Stage*>(o)->setRequiresRedraw();
}

void DisplayObject::alignPivotCenter() {
    Rectangle b = getBounds(this);
    setPivot(b.x + b.width / 2, b.y + b.height / 2);
}

Matrix DisplayObject::transformationMatrix() const {
    // Move the pivot to the origin, scale, rotate, then place.
    Matrix m;
    m.tx = -_pivotX;
    m.ty = -_pivotY;
    Matrix s{_scaleX, 0, 0, _scaleY, 0, 0};
    m = m.then(s);
    if (_rotation != 0) {
        double c = std::cos(_rotation), sn = std::sin(_rotation);
        // Quarter turns exactly, so turned pieces stay on whole pixels.
        if (std::abs(c) < 1e-12) c = 0, sn = sn > 0 ? 1 : -1;
        if (std::abs(sn) < 1e-12) sn = 0, c = c > 0 ? 1 : -1;
        m = m.then(Matrix{c, sn, -sn, c, 0, 0});
    }
    m.tx += _x;
    m.ty += _y;
    return m;
}

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const {
    if (targetSpace == this) return Matrix{};
    // Up to the root, then down into the target space.
    Matrix toRoot;
    for (const DisplayObject* o = this; o; o = o->_parent) {
        if (o == targetSpace) return toRoot;
        toRoot = toRoot.then(o->transformationMatrix());
    }
    if (!targetSpace) return toRoot;
    Matrix targetToRoot = targetSpace->getTransformationMatrix(nullptr);
    return toRoot.then(targetToRoot.inverted());
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    Matrix m = getTransformationMatrix(targetSpace);
    if (auto b = contentBounds(m)) return *b;
    return {m.tx, m.ty, 0, 0};
}

std::optional<Rectangle> DisplayObject::contentBounds(const Matrix&) const {
    return std::nullopt;
}

double DisplayObject::width() const {
    return getBounds(static_cast<const DisplayObject*>(_parent)).width;
}
double DisplayObject::height() const {
    return getBounds(static_cast<const DisplayObject*>(_parent)).height;
}

void DisplayObject::setWidth(double w) {
    // Scale from the unscaled width, so setting works from any current scale.
    double keepScale = _scaleX;
    _scaleX = 1;
    double natural = width();
    _scaleX = keepScale;
    // A mirrored object stays mirrored.
    setScaleX(natural != 0 ? std::copysign(w / natural, keepScale) : keepScale);
}

void DisplayObject::setHeight(double h) {
    double keepScale = _scaleY;
    _scaleY = 1;
    double natural = height();
    _scaleY = keepScale;
    setScaleY(natural != 0 ? std::copysign(h / natural, keepScale) : keepScale);
}

Point DisplayObject::localToGlobal(Point local) const {
    return getTransformationMatrix(nullptr).transform(local);
}

Point DisplayObject::globalToLocal(Point global) const {
    return getTransformationMatrix(nullptr).inverted().transform(global);
}

DisplayObject* DisplayObject::hitTest(Point local) {
    if (!_visible || !_touchable) return nullptr;
    auto b = contentBounds(Matrix{});
    return b && b->contains(local.x, local.y) ? this : nullptr;
}

DisplayObject* DisplayObject::root() {
    DisplayObject* o = this;
    while (o->_parent) o = o->_parent;
    return o;
}

Stage* DisplayObject::stage() const {
    const DisplayObject* o = this;
    while (o->_parent) o = o->_parent;
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(o));
}

void DisplayObject::removeFromParent(bool dispose) {
    if (_parent)
        _parent->removeChild(this, dispose);
    else if (dispose)
        this->dispose();
}

void DisplayObject::dispose() {
    if (_disposed) return;
    _disposed = true;
    endEverythingAimedAtThis();
    removeAllListeners();
}

void DisplayObject::render(RenderSupport&, double) {}

EventDispatcher* DisplayObject::bubbleParent() const {
    return _parent;
}

void DisplayObject::notifyAddedToStage() {
    if (Stage* s = stage()) s->announceAdded(*this);
    dispatchEventWith(ADDED_TO_STAGE);
}

void DisplayObject::notifyRemovedFromStage() {
    if (Stage* s = stage()) s->announceRemoved(*this);
    dispatchEventWith(REMOVED_FROM_STAGE);
}

bool DisplayObject::getTweenValue(std::string_view p, double& out) const {
    if (p == "x")
        out = _x;
    else if (p == "y")
        out = _y;
    else if (p == "scaleX")
        out = _scaleX;
    else if (p == "scaleY")
        out = _scaleY;
    else if (p == "scale")
        out = _scaleX;
    else if (p == "rotation")
        out = _rotation;
    else if (p == "alpha")
        out = _alpha;
    else if (p == "pivotX")
        out = _pivotX;
    else if (p == "pivotY")
        out = _pivotY;
    else if (p == "width")
        out = width();
    else if (p == "height")
        out = height();
    else
        return false;
    return true;
}

bool DisplayObject::setTweenValue(std::string_view p, double v) {
    if (p == "x")
        setX(v);
    else if (p == "y")
        setY(v);
    else if (p == "scaleX")
        setScaleX(v);
    else if (p == "scaleY")
        setScaleY(v);
    else if (p == "scale")
        setScale(v);
    else if (p == "rotation")
        setRotation(v);
    else if (p == "alpha")
        setAlpha(v);
    else if (p == "pivotX")
        setPivotX(v);
    else if (p == "pivotY")
        setPivotY(v);
    else if (p == "width")
        setWidth(v);
    else if (p == "height")
        setHeight(v);
    else
        return false;
    return true;
}

}  // namespace plat
