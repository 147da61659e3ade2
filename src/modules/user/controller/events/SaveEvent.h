#pragma once

#include <string>

#include "platform/core/Event.h"

namespace qm {

// Asks for the player's profile picture to be downloaded and stored.
class SaveEvent : public plat::Event {
  public:
    static inline const std::string FACEBOOK_AVATAR = "SaveEvent_FacebookAvatar";

    SaveEvent(std::string type, std::string avatarId, bool bubbles = false, bool cancelable = false)
        : plat::Event(std::move(type), bubbles, cancelable), avatarId(std::move(avatarId)) {}

    // The social profile's id as the network sent it: not trusted.
    std::string avatarId;
};

}  // namespace qm
