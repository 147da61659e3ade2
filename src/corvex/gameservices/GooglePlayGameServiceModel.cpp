/*
 * Passes the game's requests to the extension it owns and turns the results that come back into
 * events and log lines. start() must succeed first: it connects onResult to the extension and sets
 * the flag that ready() tests. Signing in and out need only ready(), while the other requests also
 * need a signed-in player and pass through checkSignedIn(). Results take a separate path, with
 * failures going to logFailure and the rest through the switch in onResult.
 */
#include "corvex/gameservices/GooglePlayGameServiceModel.h"

#include "corvex/core/APIManager.h"
#include "corvex/core/DebugConsole.h"
#include "platform/core/Event.h"
#include "platform/core/Log.h"

namespace qm {

using Kind = GameServiceResult::Kind;

GooglePlayGameServiceModel::GooglePlayGameServiceModel(std::unique_ptr<IGameServicesExtension> extension)
    : _extension(std::move(extension)) {}

// Leaves _started false when the extension is missing or unsupported, so ready() keeps every later
// request from reaching it. A later call tests support again, since the refusal is not stored.
void GooglePlayGameServiceModel::start() {
    if (!_extension || !_extension->isSupported()) {
        plat::Log::line("Google Play game services are not supported on this platform.");
        return;
    }
    if (_started) return;
    _started = true;
    // The handler holds a bare pointer to this model, so it must not be called once the model is
    // gone. The model owns the extension that receives it. The _started test above keeps a
    // repeated start from setting it twice.
    _extension->setResultHandler([this](const GameServiceResult& r) { onResult(r); });
}

// The event carries its type and no result data, so a listener learns that a score was submitted
// but not which one.
void GooglePlayGameServiceModel::raise(const std::string& type) {
    plat::Event e(type);
    APIManager::dispatcher.dispatchEvent(e);
}

// Handles every failed result; two cases also reach the game as events. A sign-in failure with
// error id 0 raises the cancel notice, while one with id 8, or the default -1, is only logged. A
// failed score submission raises its notice whatever its error id.
void GooglePlayGameServiceModel::logFailure(const GameServiceResult& r) {
    DebugConsole::write(r.raw());
    if (r.kind == Kind::SignInFailed && r.errorId == 0) raise(USER_CANCELED_SIGN_IN);
    if (r.kind == Kind::ScoreSubmitFailed) raise(SCORE_SUBMIT_FAILED);
    plat::Log::line("ERROR: " + r.type() + ": " + r.reason);
}

void GooglePlayGameServiceModel::onResult(const GameServiceResult& r) {
    // Failures leave here, so the switch below sees successful kinds only and its default needs no
    // failure handling.
    if (r.isFailure()) return logFailure(r);
    switch (r.kind) {
        case Kind::SignInSucceeded:
            DebugConsole::write(r.raw());
            raise(USER_SIGNED_IN);
            plat::Log::line("Player signed in! : " + r.playerId + "[" + r.playerName + "]");
            break;
        case Kind::ScoreSubmitted:
            raise(SCORE_SUBMITTED);
            plat::Log::line("Score " + std::to_string(r.score) + " submitted to leaderboard " +
                            r.leaderboardId);
            break;
        case Kind::SignedOut:
            plat::Log::line("Player signed out!");
            break;
        case Kind::AchievementUnlocked:
            plat::Log::line("The achievement '" + r.achievementId + "' was unlocked!");
            break;
        case Kind::AchievementIncremented:
            plat::Log::line("The achievement '" + r.achievementId + "' incremented by " +
                            std::to_string(r.steps) + " steps!");
            break;
        case Kind::AchievementRevealed:
            plat::Log::line("The achievement '" + r.achievementId + "' is revealed!");
            break;
        case Kind::AchievementsViewDismissed:
        case Kind::LeaderboardViewDismissed:
            plat::Log::line("Games View dismissed.");
            break;
        case Kind::AchievementsLoaded:
            // State 0 means unlocked, so an entry whose state was never set also prints YES.
            for (const auto& a : r.achievements) {
                plat::Log::line("Name:" + a.name);
                plat::Log::line("Description:" + a.description);
                plat::Log::line("Updated at:" + a.updatedAt);
                plat::Log::line(std::string("Unlocked? ") + (a.state == 0 ? "YES" : "NO"));
                // Step counts are printed for type 1 alone; with 3 current and 10 total steps the
                // line reads "3 of 10 steps completed."
                if (a.type == 1)
                    plat::Log::line(std::to_string(a.currentSteps) + " of " + std::to_string(a.totalSteps) +
                                    " steps completed.");
            }
            plat::Log::line("Loaded " + std::to_string(r.achievements.size()) + " achievements!");
            break;
        // The braces give names its own scope; without them the later case labels would jump past
        // its initialization, which C++ rejects.
        case Kind::LeaderboardsLoaded: {
            std::string names;
            for (const auto& b : r.leaderboards) {
                plat::Log::line("Leaderboard ID:" + b.id);
                plat::Log::line("Leaderboard Name: " + b.name);
                // A comma follows each name, the last one included: boards A and B give "A,B,".
                names += b.name + ",";
            }
            plat::Log::line("Loaded leaderboards: " + names);
            break;
        }
        case Kind::ScoresLoaded:
            for (const auto& s : r.scores) {
                plat::Log::line("Score: " + std::to_string(s.score));
                plat::Log::line("Rank: " + std::to_string(s.rank));
                plat::Log::line("Player: " + s.player);
                plat::Log::line("Time: " + s.time);
            }
            plat::Log::line("Loaded " + std::to_string(r.scores.size()) + " scores for board " +
                            r.leaderboardId);
            break;
        default:
            break;
    }
}

// Serves as the guard of the requests below as well as a query, so each refused request leaves a
// line in the log. ready() has to come first because the extension may be null.
bool GooglePlayGameServiceModel::checkSignedIn() {
    if (ready() && _extension->isSignedIn()) return true;
    plat::Log::line("Not signed in!");
    return false;
}

// Tests ready() rather than checkSignedIn(), which would refuse the very player who needs to sign
// in. The outcome arrives through onResult, not from this call.
void GooglePlayGameServiceModel::signIn() {
    if (!ready()) return;
    plat::Log::line("Attempting to sign in...");
    _extension->signIn();
    plat::Log::line("Waiting for sign in response...");
}

void GooglePlayGameServiceModel::signOut() {
    if (!ready()) return;
    plat::Log::line("Signing out.");
    _extension->signOut();
}

// Despite the plural in its name, hands one leaderboard id to the extension.
void GooglePlayGameServiceModel::showAllLeaderboards(const std::string& id) {
    if (!checkSignedIn()) return;
    _extension->showLeaderboard(id);
    plat::Log::line("Showing leaderboards...");
}

void GooglePlayGameServiceModel::showAchievements() {
    if (!checkSignedIn()) return;
    _extension->showAchievements();
    plat::Log::line("Showing achievements...");
}

// A player who isn't signed in ends the request here with a log line. No result follows, so
// neither score event is raised for it.
void GooglePlayGameServiceModel::submitScore(const std::string& leaderboardId, int score,
                                             const std::string& scoreTag) {
    if (!checkSignedIn()) return;
    _extension->submitScore(leaderboardId, score, scoreTag);
    plat::Log::line("Submitting score of " + std::to_string(score) + " to leaderboard id " + leaderboardId);
}

void GooglePlayGameServiceModel::unlockAchievement(const std::string& achievementId) {
    if (!checkSignedIn()) return;
    _extension->unlockAchievement(achievementId);
    plat::Log::line("Unlocking achievement id " + achievementId);
}

void GooglePlayGameServiceModel::revealAchievement(const std::string& achievementId) {
    if (!checkSignedIn()) return;
    _extension->revealAchievement(achievementId);
    plat::Log::line("Revealing achievement id " + achievementId);
}

// The step count is passed on as given; no range check is made here.
void GooglePlayGameServiceModel::incrementAchievement(const std::string& achievementId, int numSteps) {
    if (!checkSignedIn()) return;
    _extension->incrementAchievement(achievementId, numSteps);
    plat::Log::line("Incrementing achievement " + achievementId + " by " + std::to_string(numSteps) + "...");
}

void GooglePlayGameServiceModel::loadAchievements(bool forceReload) {
    if (!checkSignedIn()) return;
    _extension->loadAchievements(forceReload);
    plat::Log::line("Loading achievements...");
}

void GooglePlayGameServiceModel::loadLeaderboards(const std::string& leaderboardId, bool forceReload) {
    if (!checkSignedIn()) return;
    _extension->loadLeaderboards(leaderboardId, forceReload);
    plat::Log::line("Loading leaderboards metadata...");
}

// Logs before asking the extension, so this line precedes whatever the extension does in answer.
// The other arguments go through unchanged.
void GooglePlayGameServiceModel::loadScores(const std::string& leaderboardId, int timeSpan,
                                            bool playerCentered, bool forceReload) {
    if (!checkSignedIn()) return;
    plat::Log::line("Loading high scores...");
    _extension->loadScores(leaderboardId, timeSpan, playerCentered, forceReload);
}

}  // namespace qm
