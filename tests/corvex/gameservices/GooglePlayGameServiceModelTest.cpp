#include "corvex/gameservices/GooglePlayGameServiceModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "corvex/core/APIManager.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "support/CorvexFakes.h"

using namespace qm;
using namespace qmtest;
using Kind = GameServiceResult::Kind;

namespace {

struct GooglePlayGameServiceModelTest : ::testing::Test {
    void SetUp() override {
        plat::Clock::main().reset();
        APIManager::resetForTests();
        auto owned = std::make_unique<FakeGameServices>(calls);
        service = owned.get();
        model = std::make_unique<GooglePlayGameServiceModel>(std::move(owned));
        model->start();
        for (const std::string* type :
             {&GooglePlayGameServiceModel::USER_SIGNED_IN, &GooglePlayGameServiceModel::USER_CANCELED_SIGN_IN,
              &GooglePlayGameServiceModel::SCORE_SUBMITTED, &GooglePlayGameServiceModel::SCORE_SUBMIT_FAILED})
            APIManager::dispatcher.addEventListener(*type, plat::ListenerKey::named(this, *type),
                                                    [this](plat::Event& e) { heard.push_back(e.type()); });
        calls.clear();
    }
    void TearDown() override {
        model.reset();
        APIManager::resetForTests();
        plat::Clock::main().reset();
    }

    Calls calls, heard;
    FakeGameServices* service = nullptr;
    std::unique_ptr<GooglePlayGameServiceModel> model;
};

TEST_F(GooglePlayGameServiceModelTest, SignedOutRequestsAreRefusedWithOnlyTheLine) {
    plat::Log::Capture log;
    model->submitScore("board", 120);
    model->showAllLeaderboards("board");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), "Not signed in!"), 2);

    service->signedIn = true;
    model->submitScore("board", 120);
    EXPECT_EQ(calls, (Calls{"gameServices submit board 120"}));
    EXPECT_TRUE(log.contains("Submitting score of 120 to leaderboard id board"));
}

TEST_F(GooglePlayGameServiceModelTest, ResultsBecomeTheGamesNoticesAndDebugLines) {
    auto result = [](Kind kind, int errorId = -1, std::string reason = {}) {
        GameServiceResult r;
        r.kind = kind;
        r.errorId = errorId;
        r.reason = std::move(reason);
        r.playerId = kind == Kind::SignInSucceeded ? "p1" : "";
        r.playerName = kind == Kind::SignInSucceeded ? "Ada" : "";
        r.leaderboardId = "board";
        r.score = 120;
        return r;
    };
    struct Case {
        const char* name;
        GameServiceResult r;
        Calls notices;
        std::string line;
    };
    for (const Case& c : {
             Case{"signed in", result(Kind::SignInSucceeded), {"GooglePlayGameServiceModel_userSignedIn"},
                  "Player signed in! : p1[Ada]"},
             Case{"cancelled", result(Kind::SignInFailed, 0, "cancelled"),
                  {"GooglePlayGameServiceModel_userCanceledSignIn"}, "ERROR: signInFailed: cancelled"},
             Case{"sign-in failed", result(Kind::SignInFailed, 8, "network"), {},
                  "ERROR: signInFailed: network"},
             Case{"score in", result(Kind::ScoreSubmitted), {"GooglePlayGameServiceModel_scoreSubmitted"},
                  "Score 120 submitted to leaderboard board"},
             Case{"score lost", result(Kind::ScoreSubmitFailed, 8, "network"),
                  {"GooglePlayGameServiceModel_scoreSubmitFailed"}, "ERROR: scoreSubmitFailed: network"},
             Case{"load failed", result(Kind::ScoresLoadFailed, 8, "gone"), {}, "ERROR: scoresLoadFailed: gone"},
             Case{"view closed", result(Kind::LeaderboardViewDismissed), {}, "Games View dismissed."},
         }) {
        SCOPED_TRACE(c.name);
        heard.clear();
        plat::Log::Capture log;
        service->emit(c.r);
        plat::Clock::main().advance(1);
        EXPECT_EQ(heard, c.notices);
        EXPECT_TRUE(std::find(log.lines().begin(), log.lines().end(), c.line) != log.lines().end())
            << (log.lines().empty() ? "" : log.lines().back());
    }
}

}  // namespace
