// A level decided on the play screen is kept over any quit request during its finish sequence
// (a closed window, SIGTERM, SIGINT, Yes on the exit question): the file holds what the end
// screen would have written as soon as the quit is asked for, the end screen that may still come
// writes nothing again, and the next start shows the result.
#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>

#include <functional>

#include "controls/StateButton.h"
#include "modules/level/controller/events/GameEngineEvent.h"
#include "modules/level/model/ScoreModel.h"
#include "platform/input/KeyboardEvent.h"
#include "screens/endscreen/view/EndScreenVC.h"
#include "screens/popups/confirmation/view/PopupConfirmationVC.h"
#include "support/PlayedGame.h"

using namespace qm;
using namespace qmtest;

namespace {

// Signals reach the frame loop through SDL's handler, as a closed window does.
void signalled(PlayedGame& g, int sig) {
    struct sigaction current{};
    sigaction(sig, nullptr, &current);
    ASSERT_NE(current.sa_handler, SIG_DFL) << "no handler would turn the signal into a quit";
    raise(sig);
    g.harness().step();
}

struct Quit {
    const char* what;
    // From "GameEvent_LevelComplete"; negative: as soon as the end node is found, the water still
    // on its way to the finish.
    double afterCompleteMs;
    std::function<void(PlayedGame&)> request;
};

TEST(DecidedLevelQuit, AQuitDuringTheFinishKeepsTheResultOnce) {
    const Quit quits[] = {
        {"a closed window, with the water on its way", -1,
         [](PlayedGame& g) {
             SDL_Event quit{};
             quit.type = SDL_QUIT;
             SDL_PushEvent(&quit);
             g.harness().step();
         }},
        {"SIGTERM at WELL DONE!", 100, [](PlayedGame& g) { signalled(g, SIGTERM); }},
        {"SIGINT 2.5 s into the finish", 2500, [](PlayedGame& g) { signalled(g, SIGINT); }},
        {"Yes on the exit question as the fish swims home", 4000,
         [](PlayedGame& g) {
             g.harness().pressKey(plat::KeyboardEvent::BACK);
             auto question = g.popup<PopupConfirmationVC>();
             ASSERT_NE(question, nullptr);
             question->rightButton()->trigger();
         }},
    };
    for (const Quit& q : quits) {
        SCOPED_TRACE(q.what);
        TempDir storage;
        int coins = 0, stars = 0, score = 0;
        {
            PlayedGame g(storage.path());
            auto play = g.openLevel(0, 0);
            ASSERT_NE(play, nullptr);
            // Two coins passed on the way: paid once, whoever writes the result.
            g.model<ScoreModel>().setCoinRewardCount(2);
            const int coinsBefore = g.user().getUserCoins();
            bool found = false, complete = false;
            auto& bus = g.launch->context().eventDispatcher();
            bus.addEventListener(GameEngineEvent::END_NODE_FINDED, plat::ListenerKey::named(&found, "found"),
                                 [&](plat::Event&) { found = true; });
            bus.addEventListener(GameEngineEvent::LEVEL_COMPLETED, plat::ListenerKey::named(&complete, "done"),
                                 [&](plat::Event&) { complete = true; });
            ASSERT_TRUE(g.solve(*play, 0, 0));
            // Frames are drawn only at each look: a coarse look keeps the test quick.
            ASSERT_TRUE(g.finger->waitFor([&] { return found; }, 5000, 100));
            if (q.afterCompleteMs >= 0) {
                ASSERT_TRUE(g.finger->waitFor([&] { return complete; }, 20000, 100));
                g.finger->wait(q.afterCompleteMs);
                ASSERT_EQ(g.screen<EndScreenVC>(), nullptr) << "the end screen came before the quit";
            } else {
                ASSERT_FALSE(complete);
            }
            q.request(g);
            if (::testing::Test::HasFatalFailure()) return;
            ASSERT_TRUE(g.harness().app().exitRequested());

            // On file at the request.
            auto stored = g.stored();
            ASSERT_NE(stored, nullptr);
            const auto& data = *stored->userModelData;
            ASSERT_TRUE(data.levelData.count(0) && data.levelData.at(0).count(0)) << "no result of level 1-1 on file";
            const auto& level = data.levelData.at(0).at(0);
            EXPECT_TRUE(level->isFinished);
            EXPECT_GE(level->starCount, 1);
            EXPECT_GT(level->highScore, 0);
            EXPECT_EQ(data.lastUnlockedLevel, 1);
            EXPECT_EQ(data.coins, coinsBefore + 2);
            coins = data.coins;
            stars = level->starCount;
            score = level->highScore;

            // The end screen may still come within the last frame: it shows that result and pays
            // nothing again.
            auto end = std::shared_ptr<EndScreenVC>();
            ASSERT_TRUE(
                g.finger->waitFor([&] { return (end = g.screen<EndScreenVC>()) != nullptr; }, 15000, 500));
            g.finger->wait(1500);
            EXPECT_EQ(end->params()->starCount, stars);
            EXPECT_EQ(g.user().getUserCoins(), coins);
            EXPECT_EQ(g.user().getHighScore(0, 0), score);
            EXPECT_EQ(g.stored()->userModelData->coins, coins);
        }
        PlayedGame next(storage.path());
        EXPECT_TRUE(next.user().isLevelFinished(0, 0));
        EXPECT_EQ(next.user().getStarCount(0, 0), stars);
        EXPECT_EQ(next.user().getHighScore(0, 0), score);
        EXPECT_EQ(next.user().getLastUnlockedLevel(), 1);
        EXPECT_EQ(next.user().getUserCoins(), coins);
    }
}

}  // namespace
