// The unlock-world popup: its layout and picture, buying a world at a price equal to the balance,
// too few coins, and the close button.
#include <gtest/gtest.h>

#include "controls/StateButton.h"
#include "modules/level/controller/events/PauseEvent.h"
#include "modules/level/controller/events/UnlockWorldEvent.h"
#include "modules/user/controller/events/CoinEvent.h"
#include "modules/user/model/UserModel.h"
#include "platform/text/TextField.h"
#include "platform/ui/Scale9Image.h"
#include "screens/popups/unlockworld/controller/BootstrapUnlockWorldPopup.h"
#include "screens/popups/unlockworld/view/PopupUnlockWorldVC.h"
#include "support/MenusHarness.h"

using namespace qm;
using namespace qmtest;

namespace {

struct PopupUnlockWorldTest : ::testing::Test {
    PopupUnlockWorldTest() {
        m.context->commandMap().execute<BootstrapUnlockWorldPopup>();
        GameConfig::permanentAssetsLoaded = true;
        UserModel& user = m.inject<UserModel>();
        user.removeCoins(user.getUserCoins());
        m.record(UnlockWorldEvent::UNLOCK);
        m.record(UnlockWorldEvent::UNLOCKED);
        m.record(CoinEvent::REMOVE);
        m.record(CoinEvent::UPDATE_UI);
        m.record(ScreenPopupEvent::CLOSE_POPUP);
        m.record(PauseEvent::TRIGGER, [](plat::Event& e) {
            return std::string("pause ") + (static_cast<PauseEvent&>(e).isActivated() ? "true" : "false");
        });
        m.record("DbEvent_SaveGame", [&user](plat::Event&) {
            return "save with " + std::to_string(user.getUserCoins()) + " coins";
        });
    }
    std::shared_ptr<PopupUnlockWorldVC> show(std::uint32_t world, std::uint32_t stars, std::uint32_t price) {
        auto record = std::make_shared<PopupUnlockWorldDataVO>();
        record->worldId = world;
        record->unlockStarAmount = stars;
        record->coinAmount = price;
        ScreenPopupEvent open(ScreenPopupEvent::SHOW_POPUP, ScreenManagerModel::UNLOCK_WORLD, record);
        m.dispatch(open);
        m.events.clear();
        return m.top<PopupUnlockWorldVC>();
    }
    MenusHarness m;
};

}  // namespace

TEST_F(PopupUnlockWorldTest, ABalanceEqualToThePriceOpensTheWorldAndLeavesNoCoin) {
    m.inject<UserModel>().addCoins(80);
    auto popup = show(1, 60, 80);
    ASSERT_NE(popup, nullptr);
    popup->unlockButton()->trigger();
    // Each line is noted once its event has been handled (the start-up's commands first): the
    // unlock, with its save at the old balance, is over before the coins go; the removal saves
    // and refreshes the badges before the popup closes, and no pause request follows.
    EXPECT_EQ(m.events, (std::vector<std::string>{
                            "UnlockWorldEvent_Unlocked", "save with 80 coins", "UnlockWorldEvent_Unlock",
                            "save with 0 coins", "CoinEvent_UpdateUI", "CoinEvent_Remove",
                            "ScreenPopupEvent_ClosePopup"}));
    EXPECT_EQ(m.inject<UserModel>().getUserCoins(), 0);
    EXPECT_EQ(m.inject<UserModel>().getLastUnlockedWorld(), 1);
    EXPECT_EQ(m.inject<UserModel>().getLastUnlockedLevel(), 0);
    EXPECT_EQ(popup->coinText()->text(), "0");
    EXPECT_EQ(m.manager().popupCount(), 0u);
    // A second tap before the popup's mediator has gone buys nothing more.
    popup->unlockButton()->trigger();
    EXPECT_EQ(m.count("CoinEvent_Remove"), 1u);
}

TEST_F(PopupUnlockWorldTest, TooFewCoinsDoNothingAndTheCloseButtonLeavesTheWorldLocked) {
    m.inject<UserModel>().addCoins(79);
    auto popup = show(1, 60, 80);
    popup->unlockButton()->trigger();
    EXPECT_TRUE(m.events.empty());
    EXPECT_EQ(m.top<PopupUnlockWorldVC>(), popup);
    popup->closeButton()->trigger();
    EXPECT_EQ(m.events, (std::vector<std::string>{"ScreenPopupEvent_ClosePopup", "pause false"}));
    EXPECT_EQ(m.inject<UserModel>().getUserCoins(), 79);
    EXPECT_EQ(m.inject<UserModel>().getLastUnlockedWorld(), 0);
    EXPECT_FALSE(GameConfig::isGamePaused);
}

TEST_F(PopupUnlockWorldTest, LayoutAndPicture) {
    m.inject<UserModel>().addCoins(45);
    auto popup = show(1, 60, 80);
    EXPECT_EQ(popup->title()->text(), "UNLOCK WORLD 2!");
    EXPECT_EQ(popup->price()->text(), "80 coins");
    // The frame's top edge stands 110 below the panel's; the texts and the button follow 5 apart.
    plat::Rectangle frame = popup->frame()->getBounds(popup.get());
    EXPECT_NEAR(frame.y, 110, 1e-6);
    EXPECT_NEAR(frame.x + frame.width / 2, 200, 1e-6);
    EXPECT_NEAR(popup->title()->y(), frame.y + frame.height + 5, 1e-6);
    EXPECT_NEAR(popup->price()->y(), popup->title()->y() + popup->title()->height() + 5, 1e-6);
    auto button = popup->unlockButton();
    EXPECT_NEAR(button->y(), popup->price()->y() + popup->price()->height() + 5, 1e-6);
    EXPECT_NEAR(button->x() + button->width() / 2, 200, 1e-6);
    EXPECT_NEAR(popup->panel()->height(), button->y() + button->height() + 55, 1e-6);
    // The frame and the fish are drawn over the panel.
    EXPECT_GT(popup->getChildIndex(popup->fish().get()), popup->getChildIndex(popup->mainContainer().get()));

    m.harness.advance(1500);  // the entry has settled; the fish swims
    EXPECT_GT(popup->fish()->currentFrame(), 0);
    ASSERT_TRUE(m.harness.capturePNG(MenusHarness::picturePath("unlock-world-popup.png")));
    const plat::testing::Harness::Frame picture = m.harness.frame();
    const double scale = picture.width / 720.0;
    auto at = [&](const plat::DisplayObject& o, double fx, double fy) {
        plat::Rectangle b = o.getBounds(&m.harness.stage());
        return picture.at(static_cast<int>((b.x + b.width * fx) * scale), static_cast<int>((b.y + b.height * fy) * scale));
    };
    auto white = [](std::uint32_t p) { return ((p >> 24) & 0xff) > 230 && ((p >> 16) & 0xff) > 230 && ((p >> 8) & 0xff) > 230; };
    // The panel is drawn (not the dimmed screen beneath), the title has white letters, the fish
    // is in its frame, and the button is where it was laid out.
    const std::uint32_t panel = at(*popup->panel(), 0.1, 0.5);
    EXPECT_GT((panel >> 8) & 0xff, ((panel >> 24) & 0xff) + 80) << std::hex << panel;  // the blue panel
    int whiteInTitle = 0;
    for (double fy = 0.1; fy < 0.9; fy += 0.05)
        for (double fx = 0.02; fx < 1; fx += 0.01) whiteInTitle += white(at(*popup->title(), fx, fy));
    EXPECT_GT(whiteInTitle, 10);  // thin letters: a blank title has none
    EXPECT_NE(at(*popup->fish(), 0.5, 0.5), at(*popup->panel(), 0.1, 0.5));
    EXPECT_NE(at(*button, 0.5, 0.5), panel);
    // The panel is whole: no seam between its slices lets the dark screen through, neither in
    // the strip under the button nor in the one along its right side.
    plat::Rectangle p = popup->panel()->getBounds(&m.harness.stage());
    plat::Rectangle b = button->getBounds(&m.harness.stage());
    auto dark = [](std::uint32_t c) { return ((c >> 24) & 0xff) < 20 && ((c >> 16) & 0xff) < 20 && ((c >> 8) & 0xff) < 20; };
    int seams = 0;
    for (int y = int((b.y + b.height + 8) * scale); y < int((p.y + p.height - 30) * scale); ++y)
        for (int x = int((p.x + 30) * scale); x < int((p.x + p.width - 30) * scale); ++x) seams += dark(picture.at(x, y));
    for (int y = int((p.y + 110) * scale); y < int((p.y + p.height - 30) * scale); ++y)
        for (int x = int((p.x + p.width - 40) * scale); x < int((p.x + p.width - 30) * scale); ++x)
            seams += dark(picture.at(x, y));
    EXPECT_EQ(seams, 0);
}
