// What a player pays, and every prize or result that moves coins or stock, reaches the save file
// in one commit with what it goes with. The file is read at every save the game asks for during
// the payment, that is wherever a stop (a kill, a crash, a closed window) could leave it: it must
// go from the state before straight to the state after, with nothing in between.
#include <gtest/gtest.h>

#include <functional>

#include "QuillmereMainFull.h"
#include "controls/BuyPowerupButton.h"
#include "controls/StateButton.h"
#include "modules/db/controller/events/DbEvent.h"
#include "modules/level/model/ScoreModel.h"
#include "modules/powerup/model/PowerUpModel.h"
#include "modules/powerup/model/PowerUpTypes.h"
#include "platform/core/ValueEvent.h"
#include "screens/endscreen/model/EndGameParamVO.h"
#include "screens/endscreen/view/EndScreenVC.h"
#include "screens/playscreen/view/PlayScreenTopMenu.h"
#include "screens/playscreen/view/PowerUpClickedEvent.h"
#include "screens/popups/buypowerup/model/PopupBuyPowerupDataVO.h"
#include "screens/popups/buypowerup/view/PopupBuyPowerupVC.h"
#include "screens/popups/confirmation/view/PopupConfirmationVC.h"
#include "screens/popups/unlockworld/model/PopupUnlockWorldDataVO.h"
#include "screens/popups/unlockworld/view/PopupUnlockWorldVC.h"
#include "screens/popups/wheeloffortune/view/PopupWheelOfFortuneVC.h"
#include "support/PlayedGame.h"

using namespace qm;
using namespace qmtest;

namespace {

// A stock not yet on file is the starting one.
int stock(const GameStateDataVO& state, int type) {
    // An empty list stands for 3 of each type, so a first purchase read back as 4 still compares
    // as one more. The -1 marks a list that has entries but lacks the asked type.
    const auto& held = state.powerUpModelData->powerUpVector;
    if (held.empty()) return 3;
    // Null entries are passed over, and the first entry of the type decides.
    for (const auto& p : held)
        if (p && static_cast<int>(p->type) == type) return static_cast<int>(p->count);
    return -1;
}

// World and level count from 0. A world or level with no record on file, or with a null one,
// counts as not finished: the lookups use find, so a missing entry neither throws nor gets added.
bool finished(const GameStateDataVO& state, int world, int level) {
    const auto& worlds = state.userModelData->levelData;
    auto w = worlds.find(world);
    if (w == worlds.end()) return false;
    auto l = w->second.find(level);
    return l != w->second.end() && l->second && l->second->isFinished;
}

// One row of the table below. An empty setUp means the payment starts from the game as launched.
// The "before" handed to holds is read after setUp, so whatever setUp saves is part of the
// starting state and not of the payment.
struct Payment {
    const char* what;
    std::function<void(PlayedGame&)> setUp;  // before the file is watched
    std::function<void(PlayedGame&)> pay;
    std::function<void(const GameStateDataVO& before, const GameStateDataVO& after)> holds;
};

// Each row runs in a game of its own while the distinct contents of the save file are collected.
// Exactly two must come out, the one before and the one after, and holds then checks the amounts
// between them.
TEST(PaymentCommit, EachPaymentReachesTheFileInOneCommitWithWhatItBuys) {
    const Payment payments[] = {
        {"a power-up bought", {},
         [](PlayedGame& g) {
             // The record names only the power-up and sets no price; the 5 coins expected below
             // are what the game itself charges.
             auto record = std::make_shared<PopupBuyPowerupDataVO>();
             record->powerupType = PowerUpTypes::UNDO;
             g.showPopup(ScreenManagerModel::BUY_POWERUP, record);
             auto popup = g.popup<PopupBuyPowerupVC>();
             ASSERT_NE(popup, nullptr);
             popup->buyButton()->trigger();
             popup->buyButton()->trigger();  // a double tap pays once
         },
         [](const GameStateDataVO& before, const GameStateDataVO& after) {
             EXPECT_EQ(after.userModelData->coins, before.userModelData->coins - 5);
             EXPECT_EQ(stock(after, PowerUpTypes::UNDO), stock(before, PowerUpTypes::UNDO) + 1);
         }},
        {"a world opened for coins", {},
         [](PlayedGame& g) {
             // Here the price travels in the record: the 80 coins set here are the 80 that must be
             // gone afterwards. World 1 is the second world, and it opens at its level 0.
             auto record = std::make_shared<PopupUnlockWorldDataVO>();
             record->worldId = 1;
             record->unlockStarAmount = 30;
             record->coinAmount = 80;
             g.showPopup(ScreenManagerModel::UNLOCK_WORLD, record);
             auto popup = g.popup<PopupUnlockWorldVC>();
             ASSERT_NE(popup, nullptr);
             popup->unlockButton()->trigger();
             // A second tap must not pay again: it would take 160 coins instead of 80.
             popup->unlockButton()->trigger();
         },
         [](const GameStateDataVO& before, const GameStateDataVO& after) {
             EXPECT_EQ(after.userModelData->coins, before.userModelData->coins - 80);
             EXPECT_EQ(after.userModelData->lastUnlockedWorld, 1);
             EXPECT_EQ(after.userModelData->lastUnlockedLevel, 0);
         }},
        // The skip's result is written at Yes; the end screen that comes 4 s later writes nothing
        // again (two coins passed on the way are paid once).
        {"a skip, until its end screen",
         [](PlayedGame& g) {
             // The level is opened before the watch starts, so saves made on entering it are not
             // counted against the skip.
             ASSERT_NE(g.openLevel(0, 0), nullptr);
             g.model<ScoreModel>().setCoinRewardCount(2);
         },
         [](PlayedGame& g) {
             // The skip button only raises the question; its right button is Yes, pressed twice to
             // stand for a double tap.
             auto play = g.screen<PlayScreenVC>();
             ASSERT_NE(play, nullptr);
             play->topHud()->skipButton()->trigger();
             auto question = g.popup<PopupConfirmationVC>();
             ASSERT_NE(question, nullptr);
             question->rightButton()->trigger();
             question->rightButton()->trigger();
             // The watch has to last past the end screen's arrival, and 1.5 s more for what it
             // does on opening. A second write of the result with other contents would show up as
             // a third state.
             EXPECT_TRUE(g.finger->waitFor([&] { return g.screen<EndScreenVC>() != nullptr; }, 10000));
             g.finger->wait(1500);
         },
         [](const GameStateDataVO& before, const GameStateDataVO& after) {
             // The skip costs 20 and the two coins passed come back: from 100 coins the file must
             // go to 82, while a reward paid twice would leave 84.
             EXPECT_EQ(after.userModelData->coins, before.userModelData->coins - 20 + 2);
             EXPECT_TRUE(finished(after, 0, 0));
             EXPECT_EQ(after.userModelData->lastUnlockedWorld, 0);
             EXPECT_EQ(after.userModelData->lastUnlockedLevel, 1);
         }},
        {"an end screen's coins, finished flag and next level", {},
         [](PlayedGame& g) {
             // No level is played here: the end screen is opened directly with a ready result, so
             // nothing has been written for the level beforehand and the screen itself has to do
             // it.
             auto result = std::make_shared<EndGameParamVO>();
             result->starCount = 2;
             result->coinWon = 3;
             result->remainingTime = 40;
             result->timeAdditionalPoint = 10;
             result->starAdditionalPoint = 1000;
             ScreenChangeEvent change(ScreenChangeEvent::CHANGE_SCREEN, ScreenList::END_SCREEN,
                                      ScreenTransition::CROSS_FADE, result);
             g.dispatch(change);
             // Gives the cross-fade and the end screen's opening time to run, so its save falls
             // within the watch.
             g.finger->wait(1500);
         },
         [](const GameStateDataVO& before, const GameStateDataVO& after) {
             EXPECT_EQ(after.userModelData->coins, before.userModelData->coins + 3);
             EXPECT_TRUE(finished(after, 0, 0));
             EXPECT_EQ(after.userModelData->lastUnlockedLevel, 1);
         }},
        {"a prize wheel's coins",
         [](PlayedGame& g) { g.showPopup(ScreenManagerModel::WHEEL_OF_FORTUNE); },
         [](PlayedGame& g) {
             // The prize event is sent from the popup itself without a spin, which makes the prize
             // a fixed one. The -1 stands where a power-up prize carries its type; the 5 is the
             // amount.
             auto wheel = g.popup<PopupWheelOfFortuneVC>();
             ASSERT_NE(wheel, nullptr);
             plat::ValueEvent<WheelPrize> prize(PopupWheelOfFortuneVC::ADD_COIN, WheelPrize{-1, 5});
             wheel->dispatchEvent(prize);
         },
         [](const GameStateDataVO& before, const GameStateDataVO& after) {
             EXPECT_EQ(after.userModelData->coins, before.userModelData->coins + 5);
         }},
        {"a prize wheel's power-up",
         [](PlayedGame& g) { g.showPopup(ScreenManagerModel::WHEEL_OF_FORTUNE); },
         [](PlayedGame& g) {
             auto wheel = g.popup<PopupWheelOfFortuneVC>();
             ASSERT_NE(wheel, nullptr);
             // The same route with a type in the first field: one CROSS, so the stock rises by
             // exactly 1.
             plat::ValueEvent<WheelPrize> prize(PopupWheelOfFortuneVC::ADD_POWERUP,
                                                WheelPrize{PowerUpTypes::CROSS, 1});
             wheel->dispatchEvent(prize);
         },
         [](const GameStateDataVO& before, const GameStateDataVO& after) {
             EXPECT_EQ(stock(after, PowerUpTypes::CROSS), stock(before, PowerUpTypes::CROSS) + 1);
         }},
        {"a rewarded video's coins", {}, [](PlayedGame&) { QuillmereMainFull::videoWatched(); },
         [](const GameStateDataVO& before, const GameStateDataVO& after) {
             EXPECT_EQ(after.userModelData->coins, before.userModelData->coins + 5);
         }},
        {"a power-up used",
         [](PlayedGame& g) { ASSERT_NE(g.openLevel(0, 0), nullptr); },
         [](PlayedGame& g) {
             // The tap is sent as the play screen's own event, without going through a button.
             // With the starting stock of 3, the file must then say 2.
             PowerUpClickedEvent tap(PlayScreenVC::POWERUP_CLICKED, PowerUpTypes::ADDITIONAL_TIME);
             g.screen<PlayScreenVC>()->dispatchEvent(tap);
         },
         [](const GameStateDataVO& before, const GameStateDataVO& after) {
             EXPECT_EQ(stock(after, PowerUpTypes::ADDITIONAL_TIME), stock(before, PowerUpTypes::ADDITIONAL_TIME) - 1);
         }},
    };
    for (const Payment& p : payments) {
        SCOPED_TRACE(p.what);
        // A new game for each row keeps coins, stock and unlocked levels of one payment out of the
        // next.
        PlayedGame g;
        // Calling an empty std::function throws, hence the test first.
        if (p.setUp) p.setUp(g);
        // A failed ASSERT inside a lambda leaves only that lambda, so the loop has to look for it
        // here and again after the payment.
        if (::testing::Test::HasFatalFailure()) return;
        // The raw bytes serve to notice any change at all, the decoded state to compare amounts.
        // Both are read after setUp and before the payment.
        const std::vector<std::uint8_t> before = g.storedBytes();
        auto beforeState = g.stored();
        ASSERT_FALSE(before.empty());
        // Every state the file passes through, as a stop right after each save would find it.
        std::vector<std::vector<std::uint8_t>> states{before};
        // Only a change from the last noted contents is added, so a save that rewrites the same
        // bytes costs nothing. A file that went to another state and back would still count as
        // three.
        auto note = [&] {
            auto now = g.storedBytes();
            if (now != states.back()) states.push_back(std::move(now));
        };
        // The address of states makes the key that removes this same listener further down.
        g.launch->context().eventDispatcher().addEventListener(
            DbEvent::SAVE_GAME, plat::ListenerKey::named(&states, "watch"), [&](plat::Event&) { note(); });
        p.pay(g);
        if (::testing::Test::HasFatalFailure()) return;
        // One more look after the payment catches the last write even if it came after the
        // listener had read the file.
        note();
        // The listener refers to note and states, which are destroyed before g because they are
        // declared after it. Removed here, it cannot be called by a save made while the game
        // closes.
        g.launch->context().eventDispatcher().removeEventListener(DbEvent::SAVE_GAME,
                                                                  plat::ListenerKey::named(&states, "watch"));
        // One state would mean the payment never reached the file; three or more, that a stop
        // could have left it half done, such as coins taken with nothing given.
        EXPECT_EQ(states.size(), 2u) << "states the file passed through, the first one included";
        auto after = g.stored();
        ASSERT_NE(after, nullptr);
        p.holds(*beforeState, *after);
        // What is on file is what the game holds.
        EXPECT_EQ(after->userModelData->coins, g.user().getUserCoins());
    }
}

}  // namespace
