/*
 * Defines the requests a game service back end must accept from the model. They return nothing,
 * and their outcomes go to the single result handler, so the model sets that handler before it
 * lets requests through. isSignedIn() is a direct query and produces no result.
 */
#pragma once

#include <functional>
#include <string>

#include "corvex/core/extension/Extension.h"
#include "corvex/gameservices/extension/GameServiceResult.h"

namespace qm {

// The game services extension (Google Play game services) as its model sees it. Every outcome
// comes back later as one result.
class IGameServicesExtension : public Extension {
  public:
    // The result is passed by reference, so a handler that needs it after returning must copy it.
    virtual void setResultHandler(std::function<void(const GameServiceResult&)> handler) = 0;
    virtual bool isSignedIn() const = 0;
    virtual void signIn() = 0;
    virtual void signOut() = 0;
    virtual void showLeaderboard(const std::string& leaderboardId) = 0;
    virtual void showAchievements() = 0;
    virtual void submitScore(const std::string& leaderboardId, int score, const std::string& scoreTag) = 0;
    virtual void unlockAchievement(const std::string& achievementId) = 0;
    virtual void revealAchievement(const std::string& achievementId) = 0;
    virtual void incrementAchievement(const std::string& achievementId, int numSteps) = 0;
    virtual void loadAchievements(bool forceReload) = 0;
    virtual void loadLeaderboards(const std::string& leaderboardId, bool forceReload) = 0;
    virtual void loadScores(const std::string& leaderboardId, int timeSpan, bool playerCentered,
                            bool forceReload) = 0;
};

}  // namespace qm
