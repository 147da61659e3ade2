#pragma once

#include <memory>

#include "platform/geom/Geometry.h"

namespace plat {

class DisplayObject;
class Stage;

enum class TouchPhase { Hover, Began, Moved, Stationary, Ended };

// One finger (here: the mouse button) from press to release. Positions are in stage (design)
// coordinates; the target is the object the touch began on and stays so while it lasts.
class Touch {
  public:
    Touch(int id, Stage* stage) : _id(id), _stage(stage) {}

    int id() const { return _id; }
    TouchPhase phase() const { return _phase; }
    double globalX() const { return _x; }
    double globalY() const { return _y; }
    double previousGlobalX() const { return _prevX; }
    double previousGlobalY() const { return _prevY; }
    // Milliseconds on the main clock of the latest change.
    double timestamp() const { return _time; }
    // The object hit where the touch began; nullptr once that object is gone.
    DisplayObject* target() const;
    Stage* stage() const { return _stage; }

    // The position, the previous position and the step between them in `space` (nullptr: stage).
    Point getLocation(const DisplayObject* space) const;
    Point getPreviousLocation(const DisplayObject* space) const;
    Point getMovement(const DisplayObject* space) const;
    // Whether the touch's present position lies over `object` (or something inside it).
    bool isOver(const DisplayObject* object) const;
    // The touch began on `object` or on something inside it.
    bool isTouching(const DisplayObject* object) const;

    // A scroller that started dragging takes the gesture over: taps no longer count for others.
    void claim(const DisplayObject* by) {
        if (!_claimedBy) _claimedBy = by;
    }
    const DisplayObject* claimedBy() const { return _claimedBy; }

  private:
    friend class TouchProcessor;
    int _id;
    Stage* _stage;
    TouchPhase _phase = TouchPhase::Began;
    double _x = 0, _y = 0, _prevX = 0, _prevY = 0, _time = 0;
    std::weak_ptr<DisplayObject> _target;
    const DisplayObject* _claimedBy = nullptr;
};

}  // namespace plat
