#pragma once

#include <string>

#include "platform/core/Event.h"

namespace qm {

// Save-game requests on the bus; no payload.
class DbEvent : public plat::Event {
  public:
    static inline const std::string LOAD_GAME = "DbEvent_LoadGame";
    static inline const std::string SAVE_GAME = "DbEvent_SaveGame";
    explicit DbEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : plat::Event(std::move(type), bubbles, cancelable) {}
};

}  // namespace qm
