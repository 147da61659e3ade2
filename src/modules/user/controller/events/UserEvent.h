#pragma once

#include <string>

#include "platform/core/Event.h"

namespace qm {

// The player's name, sign-in and difficulty on the bus.
class UserEvent : public plat::Event {
  public:
    static inline const std::string UPDATE_NAME = "UserEvent_UpdateName";
    static inline const std::string USER_CANCELED_SIGN_IN = "UserEvent_UserCanceledSignIn";
    static inline const std::string USER_SIGNED_IN = "UserEvent_UserSignedIn";
    static inline const std::string ATTEMPT_SIGN_IN = "UserEvent_AttemptSignIn";
    static inline const std::string ATTEMPT_SEND_HIGH_SCORE = "UserEvent_AttemptSendHighScore";
    static inline const std::string CHANGE_DIFFICULTY = "UserEvent_ChangeDifficulty";

    explicit UserEvent(std::string type, std::string userName = "", bool isHard = true, bool bubbles = false,
                       bool cancelable = false)
        : plat::Event(std::move(type), bubbles, cancelable), userName(std::move(userName)), isHard(isHard) {}

    std::string userName;
    bool isHard;
};

}  // namespace qm
