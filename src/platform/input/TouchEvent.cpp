#include "platform/input/TouchEvent.h"

namespace plat {

Touch* TouchEvent::getTouch(const DisplayObject* target, std::optional<TouchPhase> phase) const {
    for (auto& t : _touches)
        if ((!phase || t->phase() == *phase) && t->isTouching(target)) return t.get();
    return nullptr;
}

std::vector<Touch*> TouchEvent::getTouches(const DisplayObject* target,
                                           std::optional<TouchPhase> phase) const {
    std::vector<Touch*> out;
    for (auto& t : _touches)
        if ((!phase || t->phase() == *phase) && t->isTouching(target)) out.push_back(t.get());
    return out;
}

bool TouchEvent::endedOver(const DisplayObject* target) const {
    Touch* t = getTouch(target, TouchPhase::Ended);
    return t && (!t->claimedBy() || t->claimedBy() == target) && t->isOver(target);
}

}  // namespace plat
