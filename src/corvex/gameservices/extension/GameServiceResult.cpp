/*
 * Gives a result its name, its success or failure, and a JSON text for the debug console. All
 * three derive from kind; raw() builds on the other two. A new kind therefore needs an entry in
 * type() and, if it is a failure, in isFailure() too.
 */
#include "corvex/gameservices/extension/GameServiceResult.h"

#include <nlohmann/json.hpp>

namespace qm {

// Covers every enumerator without a default, which lets compilers warn about one left out.
// "unknown" remains for a value outside the enumeration.
std::string GameServiceResult::type() const {
    switch (kind) {
        case Kind::SignInSucceeded:
            return "signInSucceeded";
        case Kind::SignInFailed:
            return "signInFailed";
        case Kind::SignedOut:
            return "signedOut";
        case Kind::ScoreSubmitted:
            return "scoreSubmitted";
        case Kind::ScoreSubmitFailed:
            return "scoreSubmitFailed";
        case Kind::AchievementUnlocked:
            return "achievementUnlocked";
        case Kind::AchievementUnlockFailed:
            return "achievementUnlockFailed";
        case Kind::AchievementIncremented:
            return "achievementIncremented";
        case Kind::AchievementIncrementFailed:
            return "achievementIncrementFailed";
        case Kind::AchievementRevealed:
            return "achievementRevealed";
        case Kind::AchievementRevealFailed:
            return "achievementRevealFailed";
        case Kind::AchievementsViewDismissed:
            return "achievementsViewDismissed";
        case Kind::LeaderboardViewDismissed:
            return "leaderboardViewDismissed";
        case Kind::AchievementsLoaded:
            return "achievementsLoaded";
        case Kind::AchievementsLoadFailed:
            return "achievementsLoadFailed";
        case Kind::LeaderboardsLoaded:
            return "leaderboardsLoaded";
        case Kind::LeaderboardsLoadFailed:
            return "leaderboardsLoadFailed";
        case Kind::ScoresLoaded:
            return "scoresLoaded";
        case Kind::ScoresLoadFailed:
            return "scoresLoadFailed";
    }
    return "unknown";
}

// A failure kind missing from this list counts as a success, and the model would then not send it
// to logFailure.
bool GameServiceResult::isFailure() const {
    switch (kind) {
        case Kind::SignInFailed:
        case Kind::ScoreSubmitFailed:
        case Kind::AchievementUnlockFailed:
        case Kind::AchievementIncrementFailed:
        case Kind::AchievementRevealFailed:
        case Kind::AchievementsLoadFailed:
        case Kind::LeaderboardsLoadFailed:
        case Kind::ScoresLoadFailed:
            return true;
        default:
            return false;
    }
}

// Empty ids are left out, as are steps and the loaded lists. A cancelled sign-in gives an object
// with errorId 0, the reason and the type "signInFailed".
std::string GameServiceResult::raw() const {
    nlohmann::json j{{"type", type()}};
    if (isFailure()) j["errorId"] = errorId, j["reason"] = reason;
    if (!playerId.empty()) j["player"] = {{"id", playerId}, {"name", playerName}};
    if (!leaderboardId.empty()) j["leaderboardId"] = leaderboardId;
    if (!achievementId.empty()) j["achievementId"] = achievementId;
    // Chosen by kind, not by value, because 0 is a possible score and can't mark a missing one.
    if (kind == Kind::ScoreSubmitted || kind == Kind::ScoreSubmitFailed) j["score"] = score;
    // Indent -1 keeps the text on one line. The replace handler substitutes invalid UTF-8, where
    // the default handler would throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace qm
