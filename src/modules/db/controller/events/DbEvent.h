#pragma once

#include <string>

#include "platform/core/Event.h"

namespace qm {

class DbEvent : public plat::Event {
  public:
    static inline const std::string LOAD_GAME = "DbEvent_LoadGame";
    static inline const std::string SAVE_GAME = "DbEvent_SaveGame";
    // The application is about to end: whatever the player has won and not yet written (a level
    // decided on the play screen) is written now. A save follows it.
    static inline const std::string SAVE_BEFORE_EXIT = "DbEvent_SaveBeforeExit";

    explicit DbEvent(std::string type) : plat::Event(std::move(type)) {}
};

}  // namespace qm
