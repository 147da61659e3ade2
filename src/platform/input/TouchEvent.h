#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/input/Touch.h"

namespace plat {

// A change of touches, dispatched on the touched object and bubbling to its ancestors.
class TouchEvent : public Event {
  public:
    static inline const std::string TOUCH = "touch";

    explicit TouchEvent(std::vector<std::shared_ptr<Touch>> touches)
        : Event(TOUCH, true), _touches(std::move(touches)) {}

    const std::vector<std::shared_ptr<Touch>>& touches() const { return _touches; }
    // A touch that began on `target` or inside it, optionally only in `phase`.
    Touch* getTouch(const DisplayObject* target, std::optional<TouchPhase> phase = std::nullopt) const;
    std::vector<Touch*> getTouches(const DisplayObject* target,
                                   std::optional<TouchPhase> phase = std::nullopt) const;
    bool interactsWith(const DisplayObject* target) const { return getTouch(target) != nullptr; }
    // A tap on `target`: a touch that began on it, ended while still over it, and was not taken
    // over by a scroller.
    bool endedOver(const DisplayObject* target) const;

  private:
    std::vector<std::shared_ptr<Touch>> _touches;
};

}  // namespace plat
