#pragma once

#include <any>
#include <string>

#include "platform/core/Event.h"

namespace qm {

// Editor bus event: a piece starts to be dragged (`param` holds the piece view as a
// std::shared_ptr<PipeBaseVC>).
class LevelDesignEvent : public plat::Event {
  public:
    static inline const std::string PIPE_LONG_CLICKED = "levelDesignEventPipeLongClicked";

    LevelDesignEvent(std::string type, std::any param, bool bubbles = false, bool cancelable = false)
        : plat::Event(std::move(type), bubbles, cancelable), _param(std::move(param)) {}

    const std::any& param() const { return _param; }

  private:
    std::any _param;
};

}  // namespace qm
