#pragma once

#include <string>

namespace qm {

// Sign-in and leaderboard at the game service. The service is not wired into this build yet:
// every operation is silent before the library has started and a logged no-op after;
// checkSignedIn answers false.
class GameServicesManager {
  public:
    void signIn();
    bool checkSignedIn();
    void submitScore(const std::string& leaderboardId, int score);
    void showAllLeaderboards(const std::string& leaderboardId);
};

}  // namespace qm
