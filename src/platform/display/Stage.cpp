#include "platform/display/Stage.h"

#include <algorithm>

namespace plat {

Stage::~Stage() {
    _observers.clear();
}

void Stage::addObserver(StageObserver* o) {
    if (std::find(_observers.begin(), _observers.end(), o) == _observers.end()) _observers.push_back(o);
}

void Stage::removeObserver(StageObserver* o) {
    std::erase(_observers, o);
}

DisplayObject* Stage::hitTest(Point local) {
    if (DisplayObject* hit = DisplayObjectContainer::hitTest(local)) return hit;
    return this;
}

void Stage::announceAdded(DisplayObject& o) {
    auto copy = _observers;
    for (auto* obs : copy) obs->objectAddedToStage(o);
}

void Stage::announceRemoved(DisplayObject& o) {
    auto copy = _observers;
    for (auto* obs : copy) obs->objectRemovedFromStage(o);
}

}  // namespace plat
