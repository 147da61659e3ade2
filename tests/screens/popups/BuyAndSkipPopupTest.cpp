#include <gtest/gtest.h>

#include "controls/BuyPowerupButton.h"
#include "controls/StateButton.h"
#include "controls/StoreButton.h"
#include "corvex/core/APIManager.h"
#include "modules/level/controller/events/GameEngineEvent.h"
#include "modules/level/controller/events/PauseEvent.h"
#include "modules/powerup/model/PowerUpTypes.h"
#include "modules/screenmanager/model/ScreenManagerModel.h"
#include "modules/user/controller/events/CoinEvent.h"
#include "platform/core/Log.h"
#include "platform/text/TextField.h"
#include "platform/ui/Scale9Image.h"
#include "screens/popups/alert/model/PopupAlertDataVO.h"
#include "screens/popups/alert/view/PopupAlertVC.h"
#include "screens/popups/buypowerup/model/PopupBuyPowerupDataVO.h"
#include "screens/popups/buypowerup/view/PopupBuyPowerupVC.h"
#include "screens/popups/skiplevel/view/PopupSkipLevelVC.h"
#include "support/LevelRoadFixture.h"
#include "support/TestScreens.h"

using namespace qm;
using namespace qm::test;
using Strings = std::vector<std::string>;

namespace {

const Strings kTrail = {"ScreenPopupEvent", "PauseEvent", "PowerupEvent", "CoinEvent", "DbEvent"};

// A running level paused by the play screen before it asks for a popup.
struct PausedForPopup : LevelRoadFixture {
    PausedForPopup() {
        makeWorlds({3});
        startLevel(0, 0);
        PauseEvent pause(PauseEvent::TRIGGER, true);
        dispatch(pause);
    }
    void openBuy(int type) {
        auto record = std::make_shared<PopupBuyPowerupDataVO>();
        record->powerupType = type;
        showPopup(ScreenManagerModel::BUY_POWERUP, record);
    }
};

}  // namespace

TEST(BuyPowerupPopup, ShowsTheInventorysOwnRecord) {
    PausedForPopup f;
    auto freeze = f.powerUps().getPowerUpWithType(PowerUpTypes::FREEZE);
    for (int count : {0, 3}) {
        freeze->count = count;
        f.openBuy(PowerUpTypes::FREEZE);
        auto popup = f.top<PopupBuyPowerupVC>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->data(), freeze);
        EXPECT_EQ(popup->title()->text(), "FREEZE");
        EXPECT_EQ(popup->countText()->text(), count ? "3" : "");  // no number on an empty stock
        EXPECT_EQ(popup->description()->text(), freeze->description);
        EXPECT_EQ(popup->buyButton()->price(), 5);
        EXPECT_EQ(popup->buyButton()->captionField()->text(), "Buy for");
        EXPECT_DOUBLE_EQ(popup->panel()->width(), 400);
        popup->closeButton()->trigger();
    }
}

TEST(BuyPowerupPopup, BuyingNeedsFiveCoins) {
    struct Row {
        int coins;
        bool buys;
    };
    for (const Row r : {Row{0, false}, Row{4, false}, Row{5, true}, Row{12, true}}) {
        SCOPED_TRACE(r.coins);
        PausedForPopup f;
        f.setCoins(r.coins);
        auto cross = f.powerUps().getPowerUpWithType(PowerUpTypes::CROSS);
        cross->count = 0;
        f.openBuy(PowerUpTypes::CROSS);
        auto popup = f.top<PopupBuyPowerupVC>();
        f.events.clear();
        plat::Log::Capture log;
        popup->buyButton()->trigger();
        popup->buyButton()->trigger();  // heard again before the frame ends: still one purchase
        if (!r.buys) {
            EXPECT_EQ(f.eventsOf(kTrail), Strings{});
            EXPECT_EQ(f.manager().topPopup(), popup);
            EXPECT_TRUE(f.engine().isPaused());
            EXPECT_TRUE(log.contains("nothing bought"));
            continue;
        }
        EXPECT_EQ(f.eventsOf(kTrail),
                  (Strings{"ScreenPopupEvent_ClosePopup", "PauseEvent_Trigger false", "PowerupEvent_Buy 3,1",
                           "DbEvent_SaveGame", "PowerupEvent_Updated -1,1", "CoinEvent_Remove 5",
                           "DbEvent_SaveGame", "CoinEvent_UpdateUI"}));
        EXPECT_EQ(cross->count, 1);
        EXPECT_EQ(f.user().getUserCoins(), r.coins - 5);
        EXPECT_FALSE(f.engine().isPaused());
        EXPECT_EQ(f.manager().popupCount(), 0u);
        f.run(50);
        EXPECT_EQ(f.context.mediatorMap().mediatorCount(), 0u);
    }
}

TEST(BuyPowerupPopup, TheCloseButtonResumesWithoutBuying) {
    PausedForPopup f;
    f.setCoins(20);
    f.openBuy(PowerUpTypes::UNDO);
    f.events.clear();
    f.top<PopupBuyPowerupVC>()->closeButton()->trigger();
    EXPECT_EQ(f.eventsOf(kTrail), (Strings{"ScreenPopupEvent_ClosePopup", "PauseEvent_Trigger false"}));
    EXPECT_EQ(f.user().getUserCoins(), 20);
    EXPECT_FALSE(f.engine().isPaused());
}

TEST(BuyPowerupPopup, ATypeTheInventoryLacksIsLoggedAndNotOffered) {
    PausedForPopup f;
    auto& stock = f.powerUps().powerUpModelData()->powerUpVector;
    f.powerUps().getPowerUps();
    std::erase_if(stock, [](auto& p) { return p->type == PowerUpTypes::ADDITIONAL_TIME; });
    plat::Log::Capture log;
    f.openBuy(PowerUpTypes::ADDITIONAL_TIME);
    EXPECT_EQ(f.manager().popupCount(), 0u);
    EXPECT_TRUE(log.contains("no power-up of type 1"));
    f.openBuy(7);
    EXPECT_EQ(f.manager().popupCount(), 0u);
}

// ---------------------------------------------------------------- skip level

TEST(SkipLevelPopup, OffersAVideoAndLogsEveryTapWhileStayingOpen) {
    PausedForPopup f;
    auto& services = f.startServices();
    auto analytics = qmtest::AnalyticsRecorder::install();
    f.showPopup(ScreenManagerModel::SKIP_LEVEL);
    auto popup = f.top<PopupSkipLevelVC>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->header()->text(), "Skip Level");
    EXPECT_EQ(popup->message()->text(), "Not enough coins!");
    EXPECT_TRUE(popup->videoButton()->isVideo());
    EXPECT_EQ(popup->videoButton()->textField()->text(), "GET 5x");
    analytics->events.clear();
    services.calls.clear();
    for (int i = 0; i < 3; ++i) popup->videoButton()->trigger();
    // The "getMoreCoin" location is the rewarded video's.
    EXPECT_EQ(std::count_if(services.calls.begin(), services.calls.end(),
                            [](const std::string& c) { return c.rfind("vungle rewarded", 0) == 0; }),
              3);
    EXPECT_EQ(analytics->events, (Strings(3, "Watch_Video/Click/1/Click")));
    EXPECT_EQ(f.manager().topPopup(), popup);
}

// A reward's alert stacks over the skip popup; its Ok returns to it with the level still
// paused, and the badge shows every reward.
TEST(SkipLevelPopup, RewardsArriveWhileItStaysOpenAndClosingResumesTheLevel) {
    PausedForPopup f;
    f.setCoins(12);
    f.showPopup(ScreenManagerModel::SKIP_LEVEL);
    auto popup = f.top<PopupSkipLevelVC>();
    for (int reward = 1; reward <= 2; ++reward) {
        CoinEvent paid(CoinEvent::ADD, 5);
        f.dispatch(paid);
        auto alert = std::make_shared<PopupAlertDataVO>();
        alert->header = "Congrats!";
        alert->alert = "5 coins added!";
        f.showPopup(ScreenManagerModel::ALERT, alert);
        f.events.clear();
        f.top<PopupAlertVC>()->okButton()->trigger();
        EXPECT_EQ(f.eventsOf(kTrail), (Strings{"ScreenPopupEvent_ClosePopup"}));
        EXPECT_EQ(f.manager().topPopup(), popup);
        EXPECT_TRUE(f.engine().isPaused());
        EXPECT_EQ(popup->coinText()->text(), std::to_string(12 + 5 * reward));
    }
    const double clockBefore = f.engine().currentLevelRemainingTime();
    f.events.clear();
    popup->closeButton()->trigger();
    EXPECT_EQ(f.eventsOf(kTrail), (Strings{"ScreenPopupEvent_ClosePopup", "PauseEvent_Trigger false"}));
    EXPECT_FALSE(f.engine().isPaused());
    EXPECT_EQ(f.engine().currentLevelRemainingTime(), clockBefore);  // where it stopped
    f.run(1100);
    EXPECT_LT(f.engine().currentLevelRemainingTime(), clockBefore);
}
