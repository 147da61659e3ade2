#pragma once

#include "modules/user/services/UserGameServices.h"

namespace qm {

// The game service through the outside-services library; silent until the library has started.
class CorvexUserGameServices : public UserGameServices {
  public:
    void signIn() override;
    bool checkSignedIn() override;
    void submitScore(const std::string& leaderboardId, int score) override;
    std::string highScoreLeaderboard() const override;
};

}  // namespace qm
