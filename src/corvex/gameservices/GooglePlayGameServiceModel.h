#pragma once

#include <memory>
#include <string>

#include "corvex/gameservices/IGameServicesModel.h"
#include "corvex/gameservices/extension/IGameServicesExtension.h"

namespace qm {

// Drives the game services extension and answers the game on APIManager::dispatcher with
// plain notices: signed in, sign-in cancelled (a failure with error id 0), score submitted, and
// score submission failed. Every other result only goes to the debug log.
class GooglePlayGameServiceModel : public IGameServicesModel {
  public:
    static inline const std::string USER_SIGNED_IN = "GooglePlayGameServiceModel_userSignedIn";
    static inline const std::string USER_CANCELED_SIGN_IN = "GooglePlayGameServiceModel_userCanceledSignIn";
    static inline const std::string SCORE_SUBMITTED = "GooglePlayGameServiceModel_scoreSubmitted";
    // Lets the game drop a leaderboard it meant to open after this submission.
    static inline const std::string SCORE_SUBMIT_FAILED = "GooglePlayGameServiceModel_scoreSubmitFailed";

    // No extension: unsupported; requests then do nothing and checkSignedIn answers false.
    explicit GooglePlayGameServiceModel(std::unique_ptr<IGameServicesExtension> extension);

    void start() override;
    void signIn() override;
    void signOut() override;
    void showAllLeaderboards(const std::string& id) override;
    void showAchievements() override;
    void submitScore(const std::string& leaderboardId, int score, const std::string& scoreTag = "") override;
    void unlockAchievement(const std::string& achievementId) override;
    void revealAchievement(const std::string& achievementId) override;
    void incrementAchievement(const std::string& achievementId, int numSteps) override;
    void loadAchievements(bool forceReload = false) override;
    void loadLeaderboards(const std::string& leaderboardId = "", bool forceReload = false) override;
    void loadScores(const std::string& leaderboardId, int timeSpan = 2, bool playerCentered = false,
                    bool forceReload = false) override;
    bool checkSignedIn() override;

  private:
    bool ready() const { return _extension && _started; }
    void onResult(const GameServiceResult& result);
    void logFailure(const GameServiceResult& result);
    static void raise(const std::string& type);

    std::unique_ptr<IGameServicesExtension> _extension;
    bool _started = false;
};

}  // namespace qm
