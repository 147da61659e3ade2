#pragma once

#include <functional>
#include <memory>
#include <string>

#include "corvex/gameservices/extension/IGameServicesExtension.h"
#include "corvex/gameservices/extension/LocalLeaderboardStore.h"

namespace qm {

class LeaderboardOverlayVC;
class StandInDialogVC;

// The game service's stand-in: a sign-in dialog (OK, Cancel, Fail), leaderboards kept in the
// storage folder, and the leaderboard view as a page over the game. A sign-in given once is
// remembered in "corvex-gameServices.json", so later starts sign in without asking.
class LocalGameServices : public IGameServicesExtension {
  public:
    static inline const std::string STATE_FILE = "corvex-gameServices.json";
    static inline const std::string PLAYER_ID = "local-player";
    static inline const std::string PLAYER_NAME = "Player";
    // The game service's error id for an internal failure (0 is the player's cancellation).
    static constexpr int INTERNAL_ERROR = 8;

    LocalGameServices();
    ~LocalGameServices() override;

    void setResultHandler(std::function<void(const GameServiceResult&)> handler) override;
    bool isSignedIn() const override { return _signedIn; }
    void signIn() override;
    void signOut() override;
    void showLeaderboard(const std::string& leaderboardId) override;
    void showAchievements() override;
    void submitScore(const std::string& leaderboardId, int score, const std::string& scoreTag) override;
    void unlockAchievement(const std::string& achievementId) override;
    void revealAchievement(const std::string& achievementId) override;
    void incrementAchievement(const std::string& achievementId, int numSteps) override;
    void loadAchievements(bool forceReload) override;
    void loadLeaderboards(const std::string& leaderboardId, bool forceReload) override;
    void loadScores(const std::string& leaderboardId, int timeSpan, bool playerCentered,
                    bool forceReload) override;

    StandInDialogVC* signInDialog() const { return _signInDialog.get(); }
    LeaderboardOverlayVC* leaderboard() const { return _leaderboard.get(); }
    StandInDialogVC* achievementsDialog() const { return _achievements.get(); }

  private:
    void answer(GameServiceResult result);
    void answerSignIn(bool ok, int errorId, const std::string& reason);
    GameServiceResult failure(GameServiceResult::Kind kind, int errorId, const std::string& reason) const;
    void remember(bool signedIn);

    std::function<void(const GameServiceResult&)> _handler;
    LocalLeaderboardStore _store;
    bool _signedIn = false;
    bool _remembered = false;
    std::shared_ptr<StandInDialogVC> _signInDialog;
    std::shared_ptr<StandInDialogVC> _achievements;
    std::shared_ptr<LeaderboardOverlayVC> _leaderboard;
};

}  // namespace qm
