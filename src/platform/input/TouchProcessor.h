#pragma once

#include <memory>

#include "platform/input/Touch.h"

namespace plat {

class Stage;

// Turns pointer input, in stage coordinates, into touch events: a press begins a touch on the
// top-most visible, touchable object under it, moves report Moved, the release reports Ended;
// hovering without a press is ignored. One touch at a time.
class TouchProcessor {
  public:
    explicit TouchProcessor(Stage& stage) : _stage(stage) {}

    void begin(double x, double y);
    void move(double x, double y);
    void end(double x, double y);
    // Ends a running touch where it is (the window lost focus mid-touch).
    void cancel();
    bool isTouching() const { return _touch != nullptr; }
    const Touch* activeTouch() const { return _touch.get(); }

  private:
    void dispatch();

    Stage& _stage;
    std::shared_ptr<Touch> _touch;
    int _nextId = 0;
};

}  // namespace plat
