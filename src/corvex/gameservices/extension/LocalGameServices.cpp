/*
 * Answers the game service requests on the device, with dialogs, a small state file and a local
 * leaderboard store. Each request that yields an outcome builds a GameServiceResult and passes it
 * through answer() to the handler. Two flags describe the player: _signedIn holds for this run and
 * is what score submission tests, while _remembered is read from the file and only lets signIn()
 * skip its dialog. Each view is held by a pointer that also marks it as open, so the pointer must
 * be cleared on closing before the view can be opened again.
 */
#include "corvex/gameservices/extension/LocalGameServices.h"

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>

#include "corvex/core/view/CorvexOverlay.h"
#include "corvex/core/view/StandInDialogVC.h"
#include "corvex/core/view/StandInStyle.h"
#include "corvex/gameservices/view/LeaderboardOverlayVC.h"
#include "platform/io/FileIO.h"
#include "platform/io/Folders.h"

namespace qm {

using Kind = GameServiceResult::Kind;

namespace {

// Formats the current time in UTC, as the closing Z states. With a four-digit year the text has 20
// characters plus the terminator, which fits the 32-byte buffer.
std::string now() {
    std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    char text[32] = {};
    std::tm parts{};
    gmtime_r(&t, &parts);
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

}  // namespace

// Restores only _remembered; isSignedIn() stays false until signIn() is called. A file that can't
// be read leaves the flag false.
LocalGameServices::LocalGameServices() {
    plat::Bytes bytes;
    std::string error;
    if (!plat::FileIO::readFile(plat::Folders::inStorage(STATE_FILE), bytes, error, 4096)) return;
    // With exceptions turned off, malformed text gives a discarded value that is not an object, so
    // it counts as not remembered. Comparing as JSON also means a "signedIn" of another type, such
    // as 1 or "true", gives false instead of throwing.
    auto doc = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    _remembered = doc.is_object() && doc.value("signedIn", nlohmann::json(false)) == true;
}

// Takes the views off the overlay, because their callbacks capture this object. The casts bring
// the two view types to one common type for the list.
LocalGameServices::~LocalGameServices() {
    for (plat::DisplayObject* view : {static_cast<plat::DisplayObject*>(_signInDialog.get()),
                                      static_cast<plat::DisplayObject*>(_achievements.get()),
                                      static_cast<plat::DisplayObject*>(_leaderboard.get())})
        CorvexOverlay::hide(view);
}

void LocalGameServices::setResultHandler(std::function<void(const GameServiceResult&)> handler) {
    _handler = std::move(handler);
}

// The closure owns its result, so it doesn't depend on the caller's local variable. The handler is
// looked up when the closure runs; if none is set then, the result is dropped.
void LocalGameServices::answer(GameServiceResult result) {
    deliver([this, result = std::move(result)] {
        if (_handler) _handler(result);
    });
}

GameServiceResult LocalGameServices::failure(Kind kind, int errorId, const std::string& reason) const {
    GameServiceResult r;
    r.kind = kind;
    r.errorId = errorId;
    r.reason = reason;
    return r;
}

// The key written here must match the one the constructor reads.
void LocalGameServices::remember(bool signedIn) {
    _remembered = signedIn;
    const std::string text = nlohmann::json{{"signedIn", signedIn}}.dump();
    std::string error;
    plat::FileIO::writeFileAtomic(plat::Folders::inStorage(STATE_FILE), text.data(), text.size(), error);
}

// Ends both ways of signing in, the dialog's buttons and the remembered shortcut. The dialog
// pointer is cleared first, whatever the outcome, so that a later signIn() can ask again. A
// failure changes neither flag.
void LocalGameServices::answerSignIn(bool ok, int errorId, const std::string& reason) {
    _signInDialog.reset();
    if (!ok) return answer(failure(Kind::SignInFailed, errorId, reason));
    _signedIn = true;
    remember(true);
    GameServiceResult r;
    r.kind = Kind::SignInSucceeded;
    r.playerId = PLAYER_ID;
    r.playerName = PLAYER_NAME;
    answer(r);
}

void LocalGameServices::signIn() {
    if (_signInDialog) return;  // one question at a time
    // Still reports a full sign-in success, so the game sees the same result as after OK.
    if (_remembered) return answerSignIn(true, 0, "");
    using B = StandInDialogVC::Button;
    // Cancel and Fail both give SignInFailed and differ by error id: 0 makes the model raise its
    // cancel notice, while INTERNAL_ERROR (8) is only logged.
    _signInDialog = StandInDialogVC::open(
        "Play Games", StandInStyle::PLAY_GAMES,
        {"Sign in to Quillmere?", "Your total score goes to the high-score leaderboard."},
        {B{"OK", StandInStyle::PLAY_GAMES, [this] { answerSignIn(true, 0, ""); }},
         B{"Cancel", StandInStyle::BUTTON_NEUTRAL,
           [this] { answerSignIn(false, 0, "The player cancelled the sign-in."); }, true},
         B{"Fail", StandInStyle::BUTTON_WARN,
           [this] { answerSignIn(false, INTERNAL_ERROR, "The sign-in failed (stand-in)."); }}});
}

// Clears the remembered sign-in as well, so the next signIn() opens the dialog again.
void LocalGameServices::signOut() {
    _signedIn = false;
    remember(false);
    GameServiceResult r;
    r.kind = Kind::SignedOut;
    answer(r);
}

void LocalGameServices::showLeaderboard(const std::string& leaderboardId) {
    // A request made while the page is open does nothing and brings no result of its own.
    if (_leaderboard) return;
    _leaderboard =
        std::make_shared<LeaderboardOverlayVC>(leaderboardId, _store.load(leaderboardId), PLAYER_ID, [this] {
            // Clearing the pointer lets the next request build a new page, with the scores loaded
            // afresh.
            _leaderboard.reset();
            GameServiceResult r;
            r.kind = Kind::LeaderboardViewDismissed;
            answer(r);
        });
    CorvexOverlay::show(_leaderboard);
}

void LocalGameServices::showAchievements() {
    if (_achievements) return;
    _achievements =
        StandInDialogVC::open("Achievements", StandInStyle::PLAY_GAMES, {"This game has no achievements."},
                              {{"Close", StandInStyle::BUTTON_NEUTRAL,
                                [this] {
                                    _achievements.reset();
                                    GameServiceResult r;
                                    r.kind = Kind::AchievementsViewDismissed;
                                    answer(r);
                                },
                                true}});
}

// Both outcomes carry the leaderboard id and score. Signed out with a score of 120, the result is
// ScoreSubmitFailed with error id 8, reason "not signed in" and score 120.
void LocalGameServices::submitScore(const std::string& leaderboardId, int score, const std::string&) {
    std::string error = "not signed in";
    // The && keeps the store untouched when signed out, which leaves the preset reason in place.
    const bool stored =
        _signedIn &&
        _store.submit(leaderboardId, LocalLeaderboardStore::Row{PLAYER_ID, PLAYER_NAME, score, now()}, error);
    GameServiceResult r =
        stored ? GameServiceResult{} : failure(Kind::ScoreSubmitFailed, INTERNAL_ERROR, error);
    // A new result starts as SignInSucceeded, so without this line a stored score would be
    // reported as a sign-in.
    if (stored) r.kind = Kind::ScoreSubmitted;
    r.leaderboardId = leaderboardId;
    r.score = score;
    answer(r);
}

// Fails for every id, as do reveal and increment below, and returns the id so the failure can be
// matched to its request.
void LocalGameServices::unlockAchievement(const std::string& achievementId) {
    GameServiceResult r = failure(Kind::AchievementUnlockFailed, INTERNAL_ERROR, "no such achievement");
    r.achievementId = achievementId;
    answer(r);
}

void LocalGameServices::revealAchievement(const std::string& achievementId) {
    GameServiceResult r = failure(Kind::AchievementRevealFailed, INTERNAL_ERROR, "no such achievement");
    r.achievementId = achievementId;
    answer(r);
}

void LocalGameServices::incrementAchievement(const std::string& achievementId, int numSteps) {
    GameServiceResult r = failure(Kind::AchievementIncrementFailed, INTERNAL_ERROR, "no such achievement");
    r.achievementId = achievementId;
    r.steps = numSteps;
    answer(r);
}

// Succeeds with an empty list, for which the model logs "Loaded 0 achievements!".
void LocalGameServices::loadAchievements(bool) {
    GameServiceResult r;
    r.kind = Kind::AchievementsLoaded;
    answer(r);
}

// An invalid id gives a success with no boards, unlike loadScores(), which reports a failure.
void LocalGameServices::loadLeaderboards(const std::string& leaderboardId, bool) {
    GameServiceResult r;
    r.kind = Kind::LeaderboardsLoaded;
    if (LocalLeaderboardStore::isValidId(leaderboardId))
        r.leaderboards.push_back({leaderboardId, LocalLeaderboardStore::displayName(leaderboardId)});
    answer(r);
}

// Ignores the time span, centering and reload arguments and returns all the rows the store loads.
void LocalGameServices::loadScores(const std::string& leaderboardId, int, bool, bool) {
    if (!LocalLeaderboardStore::isValidId(leaderboardId))
        return answer(failure(Kind::ScoresLoadFailed, INTERNAL_ERROR, "no such leaderboard"));
    GameServiceResult r;
    r.kind = Kind::ScoresLoaded;
    r.leaderboardId = leaderboardId;
    int rank = 0;
    // Rank is the position in the store's order, counted from 1, so equal scores get different
    // ranks: 50, 50, 30 become 1, 2, 3.
    for (const auto& row : _store.load(leaderboardId))
        r.scores.push_back({row.score, ++rank, row.player, row.time});
    answer(r);
}

}  // namespace qm
