#include "platform/input/Touch.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"

namespace plat {

namespace {
bool isInside(const DisplayObject* o, const DisplayObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}
}  // namespace

DisplayObject* Touch::target() const {
    return _target.lock().get();
}

Point Touch::getLocation(const DisplayObject* space) const {
    return space ? space->globalToLocal({_x, _y}) : Point{_x, _y};
}

Point Touch::getPreviousLocation(const DisplayObject* space) const {
    return space ? space->globalToLocal({_prevX, _prevY}) : Point{_prevX, _prevY};
}

Point Touch::getMovement(const DisplayObject* space) const {
    Point a = getLocation(space), b = getPreviousLocation(space);
    return {a.x - b.x, a.y - b.y};
}

bool Touch::isOver(const DisplayObject* object) const {
    if (!object || !_stage) return false;
    DisplayObject* hit = _stage->hitTest(_stage->globalToLocal({_x, _y}));
    return isInside(hit, object);
}

bool Touch::isTouching(const DisplayObject* object) const {
    return object && isInside(target(), object);
}

}  // namespace plat
