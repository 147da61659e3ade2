#include "modules/level/controller/commands/SkipLevelCMD.h"

#include <gtest/gtest.h>

#include "modules/user/controller/BootstrapUser.h"
#include "modules/user/model/UserModel.h"
#include "support/EngineHarness.h"

namespace qm {
namespace {

using test::EngineFixture;
using Strings = std::vector<std::string>;

const Strings kLongRun = {"S0", "I0", "I0", "I0", "I0", "I0", "I1", "F0"};

struct SkipLevelCMDTest : ::testing::Test, EngineFixture {
    SkipLevelCMDTest() { context.commandMap().execute<BootstrapUser>(); }
    UserModel& user() { return context.injector().get<UserModel>(); }
    void setCoins(int n) {
        user().removeCoins(user().getUserCoins());
        user().addCoins(n);
    }
    void skip() {
        GameEngineEvent e(GameEngineEvent::SKIP_LEVEL);
        context.dispatch(e);
    }
    Strings skipTrail() const {
        return recorder->events({"CoinEvent", "DbEvent", "GameEvent_LevelComplete", "GameEvent_SkipLevel"});
    }
};

// A paid skip: the coins first, then a won level with no time, no stars and no score.
TEST_F(SkipLevelCMDTest, APaidSkipEndsTheRunningLevelAsAWinWithNothingScored) {
    for (int coins : {20, 21, 45}) {
        SCOPED_TRACE(coins);
        startLevel(kLongRun, 90);
        advance(4500);
        score().setMoveCount(7);
        setCoins(coins);
        recorder->clear();
        skip();
        EXPECT_EQ(skipTrail(), (Strings{"GameEvent_SkipLevel", "CoinEvent_Remove", "DbEvent_SaveGame",
                                        "GameEvent_LevelComplete(0)"}));
        EXPECT_EQ(user().getUserCoins(), coins - 20);
        EXPECT_FALSE(engine().isGameStarted());
        EXPECT_EQ(score().remainingTime(), 0u);
        EXPECT_EQ(score().moveScore(), 0);
        EXPECT_EQ(score().getStarRating(), 0u);
        EXPECT_EQ(score().getScore(), 0u);
    }
}

// What the command refuses: short coins, no level, a level already decided or over. Nothing
// is paid and nothing ends.
TEST_F(SkipLevelCMDTest, AnUnpaidOrLateSkipChangesNothing) {
    struct Row {
        const char* what;
        int coins;
        std::function<void(SkipLevelCMDTest&)> setUp;
        bool stillRunning;
    };
    const Row rows[] = {
        {"no level initialised", 50, [](SkipLevelCMDTest&) {}, false},
        {"19 coins", 19, [](SkipLevelCMDTest& t) { t.startLevel(kLongRun); }, true},
        {"0 coins", 0, [](SkipLevelCMDTest& t) { t.startLevel(kLongRun); }, true},
        {"start already joined to finish", 50, [](SkipLevelCMDTest& t) { t.startLevel({"S0", "I0", "F0"}); },
         true},
        {"level already complete", 50,
         [](SkipLevelCMDTest& t) {
             t.startLevel(kLongRun);
             auto finish = std::make_shared<LevelFinishDataVO>();
             finish->finishType = LevelFinishTypes::FAILED;
             GameEngineEvent done(GameEngineEvent::LEVEL_COMPLETED, nullptr, finish);
             t.context.dispatch(done);
         },
         false},
        {"level quit", 50,
         [](SkipLevelCMDTest& t) {
             t.startLevel(kLongRun);
             GameEngineEvent quit(GameEngineEvent::LEVEL_QUIT);
             t.context.dispatch(quit);
         },
         false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EngineFixture::board.reset();
        SkipLevelCMDTest& self = *this;
        r.setUp(self);
        setCoins(r.coins);
        recorder->clear();
        plat::Log::Capture log;
        skip();
        EXPECT_EQ(skipTrail(), (Strings{"GameEvent_SkipLevel"}));
        EXPECT_EQ(user().getUserCoins(), r.coins);
        EXPECT_EQ(engine().isGameStarted(), r.stillRunning);
        EXPECT_TRUE(log.contains("nothing skipped"));
    }
}

// The play screen asks for the skip from a confirmation over a paused level.
TEST_F(SkipLevelCMDTest, APausedLevelCanBeSkipped) {
    startLevel(kLongRun);
    pause(true);
    setCoins(20);
    skip();
    EXPECT_EQ(user().getUserCoins(), 0);
    EXPECT_FALSE(engine().isGameStarted());
    EXPECT_FALSE(engine().isPaused());
}

}  // namespace
}  // namespace qm
