#pragma once

#include <map>
#include <memory>
#include <string>

#include "corvex/gameservices/IGameServicesModel.h"

namespace qm {

// Sign-in, leaderboard and achievements at the game service: every request goes to the model
// registered under the current platform. Before the library has started, or without such a
// model, requests do nothing and checkSignedIn answers false.
class GameServicesManager {
  public:
    // Stores the model under the platform's name (replacing one of that name) and starts it.
    void registerModel(const std::string& platform, std::shared_ptr<IGameServicesModel> serviceModel);

    void signIn();
    void signOut();
    void showAllLeaderboards(const std::string& leaderboardId);
    void showAchievements();
    void submitScore(const std::string& leaderboardId, int score, const std::string& scoreTag = "");
    void unlockAchievement(const std::string& achievementId);
    void revealAchievement(const std::string& achievementId);
    void incrementAchievement(const std::string& achievementId, int numSteps);
    void loadAchievements(bool forceReload = false);
    void loadLeaderboards(const std::string& leaderboardId = "", bool forceReload = false);
    void loadScores(const std::string& leaderboardId, int timeSpan = 2, bool playerCentered = false,
                    bool forceReload = false);
    bool checkSignedIn();

  private:
    IGameServicesModel* current() const;

    std::map<std::string, std::shared_ptr<IGameServicesModel>> _models;
};

}  // namespace qm
