#pragma once

#include <string>
#include <vector>

namespace qm {

// One result notification of the game services extension.
struct GameServiceResult {
    enum class Kind {
        SignInSucceeded,
        SignInFailed,
        SignedOut,
        ScoreSubmitted,
        ScoreSubmitFailed,
        AchievementUnlocked,
        AchievementUnlockFailed,
        AchievementIncremented,
        AchievementIncrementFailed,
        AchievementRevealed,
        AchievementRevealFailed,
        AchievementsViewDismissed,
        LeaderboardViewDismissed,
        AchievementsLoaded,
        AchievementsLoadFailed,
        LeaderboardsLoaded,
        LeaderboardsLoadFailed,
        ScoresLoaded,
        ScoresLoadFailed,
    };
    struct Achievement {
        std::string id, name, description, updatedAt;
        int state = 0;  // 0 unlocked
        int type = 0;   // 1 incremental
        int currentSteps = 0, totalSteps = 0;
    };
    struct Leaderboard {
        std::string id, name;
    };
    struct Score {
        long long score = 0;
        int rank = 0;
        std::string player, time;
    };

    Kind kind = Kind::SignInSucceeded;
    int errorId = -1;  // of a failure: 0 is the player's cancellation
    std::string reason;
    std::string playerId, playerName;
    std::string leaderboardId, achievementId;
    long long score = 0;
    int steps = 0;
    std::vector<Achievement> achievements;
    std::vector<Leaderboard> leaderboards;
    std::vector<Score> scores;

    // The notification's name ("signInFailed").
    std::string type() const;
    bool isFailure() const;
    // The whole result as one line for the debug console.
    std::string raw() const;
};

}  // namespace qm
