#pragma once

#include <string>

namespace qm {

// The game service's notices on APIManager::dispatcher (the service itself is not wired yet).
class GooglePlayGameServiceModel {
  public:
    GooglePlayGameServiceModel() = delete;
    static inline const std::string USER_SIGNED_IN = "GooglePlayGameServiceModel_userSignedIn";
    static inline const std::string USER_CANCELED_SIGN_IN = "GooglePlayGameServiceModel_userCanceledSignIn";
    static inline const std::string SCORE_SUBMITTED = "GooglePlayGameServiceModel_scoreSubmitted";
};

}  // namespace qm
