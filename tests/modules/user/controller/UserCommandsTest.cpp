#include <gtest/gtest.h>

#include "corvex/core/APIManager.h"
#include "corvex/core/CorvexConfig.h"
#include "support/CorvexFakes.h"

#include <fstream>

#include "modules/db/SaveTestSupport.h"
#include "modules/level/model/ScoreModel.h"
#include "modules/user/controller/events/UserEvent.h"
#include "platform/core/Clock.h"

namespace qm {
namespace {

using test::Launch;

class UserCommands : public ::testing::Test {
  protected:
    std::filesystem::path file() const { return dir / "quillmere.db"; }
    std::int32_t storedCoins() const { return test::storedState(file()).state->userModelData->coins; }
    TempDir dir;
};

TEST_F(UserCommands, AddingCoinsSavesBeforeTheDisplaysAreTold) {
    Launch launch(dir.path());
    launch.load();
    std::vector<std::int32_t> onFileWhenTold;
    launch.context.eventDispatcher().addEventListener(
        CoinEvent::UPDATE_UI, plat::ListenerKey::named(this, "ui"),
        [&](plat::Event&) { onFileWhenTold.push_back(storedCoins()); });
    launch.events.clear();
    CoinEvent add(CoinEvent::ADD, 5);
    launch.raise(add);
    EXPECT_EQ(launch.user().getUserCoins(), 105);
    EXPECT_EQ(launch.events, (std::vector<std::string>{"DbEvent_SaveGame", "CoinEvent_UpdateUI"}));
    EXPECT_EQ(onFileWhenTold, (std::vector<std::int32_t>{105}));
}

TEST_F(UserCommands, ARemovalStopsAtZeroAndSaysWhetherTheBalanceCoveredIt) {
    Launch launch(dir.path());
    launch.load();
    launch.user().userModelData()->coins = 12;
    launch.events.clear();
    plat::Log::Capture log;
    CoinEvent skip(CoinEvent::REMOVE, 20);
    launch.raise(skip);
    EXPECT_FALSE(skip.covered());
    EXPECT_EQ(launch.user().getUserCoins(), 0);
    EXPECT_EQ(storedCoins(), 0);
    EXPECT_TRUE(log.contains("20 coins asked, 12 held"));
    // Still saved and announced.
    EXPECT_EQ(launch.events, (std::vector<std::string>{"DbEvent_SaveGame", "CoinEvent_UpdateUI"}));

    launch.user().userModelData()->coins = 30;
    CoinEvent buy(CoinEvent::REMOVE, 5);
    launch.raise(buy);
    EXPECT_TRUE(buy.covered());
    EXPECT_EQ(storedCoins(), 25);
}

TEST_F(UserCommands, LevelCoinsGoToTheRunningScoreOnly) {
    Launch launch(dir.path());
    launch.load();
    launch.events.clear();
    for (int i = 0; i < 3; ++i) {
        CoinEvent coin(CoinEvent::ADD_COIN_TO_SCORE_MODEL, 1);
        launch.raise(coin);
    }
    EXPECT_EQ(launch.context.injector().get<ScoreModel>().coinRewardCount(), 3);
    EXPECT_EQ(launch.user().getUserCoins(), 100);
    EXPECT_TRUE(launch.events.empty());
    EXPECT_EQ(storedCoins(), 100);
}

TEST_F(UserCommands, ACancelledSignInIsNotOfferedAgainForTwoLaunches) {
    // launch -> whether the automatic attempt signs in; at 4 the player cancels (and something
    // saves); at 7 the sign-in succeeds.
    const std::vector<std::pair<int, bool>> expected = {
        {1, true}, {2, true}, {3, true}, {4, true}, {5, false}, {6, false}, {7, true}, {8, true}, {9, true}};
    for (const auto& [number, offered] : expected) {
        SCOPED_TRACE(number);
        Launch launch(dir.path());
        launch.load();
        ASSERT_EQ(launch.user().sessionCounter(), number);
        UserEvent attempt(UserEvent::ATTEMPT_SIGN_IN);
        launch.raise(attempt);
        EXPECT_EQ(launch.services->signIns, offered ? 1 : 0);
        if (number == 4) {
            UserEvent cancelled(UserEvent::USER_CANCELED_SIGN_IN);
            launch.raise(cancelled);
            EXPECT_TRUE(launch.user().isUserCancelSignIn());
            EXPECT_EQ(launch.user().cancelSignInSession(), 4);
            launch.save();
        }
        if (number == 7) {
            UserEvent signedIn(UserEvent::USER_SIGNED_IN);
            launch.raise(signedIn);
            EXPECT_FALSE(launch.user().isUserCancelSignIn());
            launch.save();
        }
    }
}

TEST_F(UserCommands, ACancelThatNoSaveFollowsIsForgotten) {
    {
        Launch launch(dir.path());
        launch.load();
        UserEvent cancelled(UserEvent::USER_CANCELED_SIGN_IN);
        launch.raise(cancelled);
        UserEvent attempt(UserEvent::ATTEMPT_SIGN_IN);
        launch.raise(attempt);
        EXPECT_EQ(launch.services->signIns, 0);
    }
    Launch launch(dir.path());
    launch.load();
    UserEvent attempt(UserEvent::ATTEMPT_SIGN_IN);
    launch.raise(attempt);
    EXPECT_EQ(launch.services->signIns, 1);
}

TEST_F(UserCommands, TheTotalScoreIsSubmittedOnlyWhenSignedIn) {
    Launch launch(dir.path());
    launch.load();
    launch.user().setHighScore(0, 0, 1200);
    launch.user().setHighScore(1, 3, 800);
    UserEvent send(UserEvent::ATTEMPT_SEND_HIGH_SCORE);
    launch.raise(send);
    EXPECT_TRUE(launch.services->submitted.empty());
    launch.services->signedIn = true;
    UserEvent again(UserEvent::ATTEMPT_SEND_HIGH_SCORE);
    launch.raise(again);
    EXPECT_EQ(launch.services->submitted, (std::vector<std::pair<std::string, int>>{{"board", 2000}}));
}

TEST_F(UserCommands, TheDifficultyChangesWithoutASave) {
    Launch launch(dir.path());
    launch.load();
    launch.events.clear();
    UserEvent easy(UserEvent::CHANGE_DIFFICULTY, "", false);
    launch.raise(easy);
    EXPECT_FALSE(launch.user().isHard());
    EXPECT_TRUE(launch.events.empty());
    EXPECT_TRUE(test::storedState(file()).state->userModelData->isHard);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// Without a stand-in the commands reach the outside-services library, which is silent until
// it has started.
TEST(UserCommandsLibrary, SignInAndScoresGoThroughTheLibrary) {
    APIManager::resetForTests();
    qmtest::CorvexFakes fakes;
    fakes.install();
    plat::Context context;
    context.commandMap().execute<BootstrapUser>();
    EXPECT_EQ(context.injector().get<UserGameServices>().highScoreLeaderboard(),
              CorvexConfig::HIGH_SCORE_LEADER_BOARD);
    UserEvent attempt(UserEvent::ATTEMPT_SIGN_IN);
    context.dispatch(attempt);
    EXPECT_EQ(fakes.gameServices, nullptr);

    TempDir app;
    std::ofstream(app / "corvexConfig.json") << R"({"games": []})";
    EnvVar appDir("QUILLMERE_APP_DIR", app.path().string());
    EnvVar settings("QUILLMERE_CORVEX_SETTINGS", (app / "none.json").string());
    APIManager::instance().init();
    plat::Clock::main().advance(1);
    ASSERT_NE(fakes.gameServices, nullptr);
    fakes.gameServices->signInAnswer = qmtest::FakeGameServices::SignIn::Silent;
    fakes.calls.clear();
    UserEvent again(UserEvent::ATTEMPT_SIGN_IN);
    context.dispatch(again);
    EXPECT_EQ(fakes.calls, (qmtest::Calls{"gameServices signIn"}));
    // Not signed in: nothing is submitted.
    UserEvent send(UserEvent::ATTEMPT_SEND_HIGH_SCORE);
    context.dispatch(send);
    EXPECT_EQ(fakes.calls.size(), 1u);
    fakes.gameServices->signedIn = true;
    context.dispatch(send);
    EXPECT_EQ(fakes.calls.back(), "gameServices submit QMHighScoreTotal01 0");
    APIManager::resetForTests();
    plat::Clock::main().reset();
}

}  // namespace
}  // namespace qm
