#pragma once

#include <string>

namespace qm {

// What the sign-in and leaderboard commands need of the game service; the context maps the
// outside-services library behind it, tests a stand-in.
class UserGameServices {
  public:
    virtual ~UserGameServices() = default;
    virtual void signIn() = 0;
    virtual bool checkSignedIn() = 0;
    virtual void submitScore(const std::string& leaderboardId, int score) = 0;
    // The identifier of the total-score leaderboard.
    virtual std::string highScoreLeaderboard() const = 0;
};

}  // namespace qm
