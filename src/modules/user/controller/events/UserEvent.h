#pragma once

#include <string>

#include "platform/core/Event.h"

namespace qm {

// The player's name, game-service sign-in, leaderboard and difficulty.
class UserEvent : public plat::Event {
  public:
    static inline const std::string UPDATE_NAME = "UserEvent_UpdateName";
    static inline const std::string USER_CANCELED_SIGN_IN = "UserEvent_UserCanceledSignIn";
    static inline const std::string USER_SIGNED_IN = "UserEvent_UserSignedIn";
    static inline const std::string ATTEMPT_SIGN_IN = "UserEvent_AttemptSignIn";
    static inline const std::string ATTEMPT_SEND_HIGH_SCORE = "UserEvent_AttemptSendHighScore";
    static inline const std::string CHANGE_DIFFICULTY = "UserEvent_ChangeDifficulty";

    explicit UserEvent(std::string type, std::string userName = "", bool isHard = true)
        : plat::Event(std::move(type)), _userName(std::move(userName)), _isHard(isHard) {}

    const std::string& userName() const { return _userName; }
    bool isHard() const { return _isHard; }

  private:
    std::string _userName;
    bool _isHard;
};

}  // namespace qm
