/*
 * Separates the manager from the service in use: the manager holds models by this type, starts
 * each one when it is registered and then forwards requests. Requests return nothing; only
 * checkSignedIn() answers its caller directly.
 */
#pragma once

#include <string>

namespace qm {

// A game services model behind the manager.
class IGameServicesModel {
  public:
    virtual ~IGameServicesModel() = default;
    // Runs on every registration, so a model registered twice must cope with a second call.
    virtual void start() = 0;
    virtual void signIn() = 0;
    virtual void signOut() = 0;
    virtual void showAllLeaderboards(const std::string& id) = 0;
    virtual void showAchievements() = 0;
    // Default arguments come from the static type used in the call, so overrides that repeat them
    // must keep the same values.
    virtual void submitScore(const std::string& leaderboardId, int score,
                             const std::string& scoreTag = "") = 0;
    virtual void unlockAchievement(const std::string& achievementId) = 0;
    virtual void revealAchievement(const std::string& achievementId) = 0;
    virtual void incrementAchievement(const std::string& achievementId, int numSteps) = 0;
    virtual void loadAchievements(bool forceReload = false) = 0;
    // An empty identifier stands for none.
    virtual void loadLeaderboards(const std::string& leaderboardId = "", bool forceReload = false) = 0;
    virtual void loadScores(const std::string& leaderboardId, int timeSpan = 2, bool playerCentered = false,
                            bool forceReload = false) = 0;
    virtual bool checkSignedIn() = 0;
};

}  // namespace qm
