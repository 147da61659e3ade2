// The leaderboard flow end to end: the game's own handlers (the document class, the user
// commands) over the library, on a fake game service and then on its local stand-in.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameConfig.h"
#include "corvex/core/CorvexConfig.h"
#include "corvex/core/view/CorvexOverlay.h"
#include "corvex/core/view/StandInButton.h"
#include "corvex/core/view/StandInDialogVC.h"
#include "corvex/gameservices/extension/LocalGameServices.h"
#include "corvex/gameservices/extension/LocalLeaderboardStore.h"
#include "corvex/gameservices/view/LeaderboardOverlayVC.h"
#include "modules/user/controller/events/UserEvent.h"
#include "modules/user/model/UserModel.h"
#include "support/CorvexFakes.h"
#include "support/GameLaunch.h"

using namespace qm;
using namespace qmtest;

namespace {

const std::string BOARD = "QMHighScoreTotal01";

struct LeaderboardFlowTest : ::testing::Test {
    void launch(bool withFakes = true, std::filesystem::path storage = {}) {
        GameLaunch::Options options;
        options.beforeLibrary = [this, withFakes] {
            if (withFakes) fakes.install();
        };
        options.storage = std::move(storage);
        game = std::make_unique<GameLaunch>(options);
    }
    void TearDown() override { game.reset(); }
    // What the leaderboard buttons of the main menu and the end screen do.
    static void tapLeaderboard() {
        auto& services = APIManager::instance().gameServiceManager();
        if (services.checkSignedIn()) {
            services.showAllLeaderboards(CorvexConfig::HIGH_SCORE_LEADER_BOARD);
        } else {
            services.signIn();
            GameConfig::willOpenLeaderBoardOnSignIn = true;
        }
    }
    // What the end screen asks for as it opens.
    static void levelEnds() {
        UserEvent send(UserEvent::ATTEMPT_SEND_HIGH_SCORE);
        GameConfig::dispatch(send);
    }
    void frames(double ms = 100) { game->harness->advance(ms); }
    UserModel& user() { return game->context().injector().get<UserModel>(); }
    long count(const std::string& call) const {
        return std::count(fakes.calls.begin(), fakes.calls.end(), call);
    }
    // The calls to the game service, in order.
    Calls serviceCalls() const {
        Calls out;
        for (const auto& c : fakes.calls)
            if (c.rfind("gameServices", 0) == 0 && c != "gameServices subscribe") out.push_back(c);
        return out;
    }

    CorvexFakes fakes;
    std::unique_ptr<GameLaunch> game;
};

TEST_F(LeaderboardFlowTest, ATapBeforeTheStartOpensTheLeaderboardOnceTheScoreIsIn) {
    launch();
    user().setHighScore(0, 0, 1200);
    user().setHighScore(0, 1, 300);
    tapLeaderboard();  // the library has not started: the sign-in request is dropped
    EXPECT_TRUE(GameConfig::willOpenLeaderBoardOnSignIn);
    EXPECT_FALSE(APIManager::isInitialized);
    frames();
    // The automatic sign-in after the start signed in, the total score went up, and only then
    // the leaderboard opened.
    EXPECT_EQ(serviceCalls(), (Calls{"gameServices signIn", "gameServices submit " + BOARD + " 1500",
                                     "gameServices showLeaderboard " + BOARD}));
    EXPECT_FALSE(GameConfig::willOpenLeaderBoardOnSignIn);
    EXPECT_FALSE(user().isUserCancelSignIn());
    // A later level end submits again and opens nothing.
    levelEnds();
    frames();
    EXPECT_EQ(count("gameServices submit " + BOARD + " 1500"), 2);
    EXPECT_EQ(count("gameServices showLeaderboard " + BOARD), 1);
    // Signed in now, a tap opens the board at once.
    tapLeaderboard();
    EXPECT_EQ(count("gameServices showLeaderboard " + BOARD), 2);
}

TEST_F(LeaderboardFlowTest, AFailedSignInOtherThanACancelKeepsTheWishForTheNextOne) {
    fakes.calls.clear();
    launch();
    frames();
    ASSERT_TRUE(APIManager::isInitialized);
    fakes.gameServices->signedIn = false;
    fakes.gameServices->signInAnswer = FakeGameServices::SignIn::Fail;
    tapLeaderboard();
    frames();
    EXPECT_TRUE(GameConfig::willOpenLeaderBoardOnSignIn);
    EXPECT_EQ(count("gameServices showLeaderboard " + BOARD), 0);
    EXPECT_FALSE(user().isUserCancelSignIn());
    // The next sign-in that works still leads to the board.
    fakes.gameServices->signInAnswer = FakeGameServices::SignIn::Succeed;
    APIManager::instance().gameServiceManager().signIn();
    frames();
    EXPECT_EQ(count("gameServices showLeaderboard " + BOARD), 1);
    EXPECT_FALSE(GameConfig::willOpenLeaderBoardOnSignIn);
}

TEST_F(LeaderboardFlowTest, ACancelledSignInIsRememberedAndTheFlagLeftAlone) {
    launch();
    frames();
    fakes.gameServices->signedIn = false;
    fakes.gameServices->signInAnswer = FakeGameServices::SignIn::Cancel;
    tapLeaderboard();
    frames();
    EXPECT_TRUE(user().isUserCancelSignIn());
    EXPECT_EQ(user().cancelSignInSession(), user().sessionCounter());
    EXPECT_TRUE(GameConfig::willOpenLeaderBoardOnSignIn);
}

TEST_F(LeaderboardFlowTest, ASubmissionThatFailsNeverLeadsALaterLevelEndToOpenTheBoard) {
    launch();
    frames();  // signed in by the automatic sign-in
    ASSERT_TRUE(fakes.gameServices->signedIn);
    fakes.gameServices->signedIn = false;
    fakes.gameServices->submissionsSucceed = false;
    tapLeaderboard();
    frames();
    EXPECT_EQ(count("gameServices submit " + BOARD + " 0"), 1);
    EXPECT_FALSE(GameConfig::willOpenLeaderBoardOnSignIn);
    fakes.gameServices->submissionsSucceed = true;
    levelEnds();
    frames();
    EXPECT_EQ(count("gameServices submit " + BOARD + " 0"), 2);
    EXPECT_EQ(count("gameServices showLeaderboard " + BOARD), 0);
}

TEST_F(LeaderboardFlowTest, OnTheLocalStandInThePlayerSignsInAndSeesTheirScore) {
    launch(false);
    user().setHighScore(0, 0, 900);
    frames();
    ASSERT_TRUE(APIManager::isInitialized);
    // The automatic sign-in asks the player.
    ASSERT_EQ(CorvexOverlay::layer().numChildren(), 1);
    auto dialog = std::dynamic_pointer_cast<StandInDialogVC>(CorvexOverlay::layer().getChildAt(0));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title(), "Play Games");
    ASSERT_NE(dialog->button("OK"), nullptr);
    dialog->button("OK")->trigger();
    frames();
    EXPECT_FALSE(CorvexOverlay::isShowing(dialog.get()));
    EXPECT_TRUE(APIManager::instance().gameServiceManager().checkSignedIn());
    // Tapped while signed in: the board opens showing the submitted total.
    levelEnds();
    frames();
    auto rows = LocalLeaderboardStore().load(BOARD);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].score, 900);
    EXPECT_EQ(rows[0].playerId, LocalGameServices::PLAYER_ID);
    tapLeaderboard();
    ASSERT_EQ(CorvexOverlay::layer().numChildren(), 1);
    auto* board = dynamic_cast<LeaderboardOverlayVC*>(CorvexOverlay::layer().getChildAt(0).get());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->shownRows(), 1u);
    // The layer sits above every screen and popup.
    plat::Stage& stage = game->harness->stage();
    EXPECT_EQ(stage.getChildAt(stage.numChildren() - 1).get(), &CorvexOverlay::layer());
    board->closeButton().trigger();
    frames();
    EXPECT_EQ(CorvexOverlay::layer().numChildren(), 0);
    // The sign-in is remembered: the next start signs in without asking.
    TempDir kept;
    std::filesystem::copy(game->storagePath, kept.path(), std::filesystem::copy_options::recursive);
    game.reset();
    launch(false, kept.path());
    frames();
    for (const auto& view : CorvexOverlay::layer().children()) {
        auto* asked = dynamic_cast<StandInDialogVC*>(view.get());
        EXPECT_TRUE(!asked || asked->title() != "Play Games");
    }
    EXPECT_TRUE(APIManager::instance().gameServiceManager().checkSignedIn());
}

}  // namespace
