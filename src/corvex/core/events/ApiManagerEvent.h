#pragma once

#include <string>

#include "platform/core/Event.h"

namespace qm {

// The library's start notice on APIManager::dispatcher; carries nothing.
class ApiManagerEvent : public plat::Event {
  public:
    static inline const std::string API_MANAGER_INITIALIZED = "apiManagerInitialised";
    explicit ApiManagerEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : plat::Event(std::move(type), bubbles, cancelable) {}
};

}  // namespace qm
