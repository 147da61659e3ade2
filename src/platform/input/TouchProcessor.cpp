#include "platform/input/TouchProcessor.h"

#include "platform/core/Clock.h"
#include "platform/display/Stage.h"
#include "platform/input/TouchEvent.h"

namespace plat {

void TouchProcessor::begin(double x, double y) {
    if (_touch) end(_touch->_x, _touch->_y);
    auto t = std::make_shared<Touch>(_nextId++, &_stage);
    t->_x = t->_prevX = x;
    t->_y = t->_prevY = y;
    t->_time = Clock::main().now();
    t->_phase = TouchPhase::Began;
    DisplayObject* hit = _stage.hitTest(_stage.globalToLocal({x, y}));
    if (hit) t->_target = hit->weak_from_this();
    _touch = t;
    dispatch();
}

void TouchProcessor::move(double x, double y) {
    if (!_touch || (x == _touch->_x && y == _touch->_y)) return;
    _touch->_prevX = _touch->_x;
    _touch->_prevY = _touch->_y;
    _touch->_x = x;
    _touch->_y = y;
    _touch->_time = Clock::main().now();
    _touch->_phase = TouchPhase::Moved;
    dispatch();
}

void TouchProcessor::end(double x, double y) {
    if (!_touch) return;
    _touch->_prevX = _touch->_x;
    _touch->_prevY = _touch->_y;
    _touch->_x = x;
    _touch->_y = y;
    _touch->_time = Clock::main().now();
    _touch->_phase = TouchPhase::Ended;
    auto done = _touch;
    _touch.reset();  // a handler may begin the next one
    DisplayObjectPtr target = done->_target.lock();
    if (!target) return;
    TouchEvent e({done});
    target->dispatchEvent(e);
}

void TouchProcessor::cancel() {
    if (_touch) end(_touch->_x, _touch->_y);
}

void TouchProcessor::dispatch() {
    auto touch = _touch;
    DisplayObjectPtr target = touch->_target.lock();  // kept alive through the dispatch
    if (!target) return;
    TouchEvent e({touch});
    target->dispatchEvent(e);
}

}  // namespace plat
