#pragma once

#include <string>

#include "platform/core/Event.h"

namespace qm {

class DbEvent : public plat::Event {
  public:
    static inline const std::string LOAD_GAME = "DbEvent_LoadGame";
    static inline const std::string SAVE_GAME = "DbEvent_SaveGame";

    explicit DbEvent(std::string type) : plat::Event(std::move(type)) {}
};

}  // namespace qm
