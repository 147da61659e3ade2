// The popups of a level drawn headless with the real art, written to build/screens/:
// popup-pause.png (in a level), popup-settings.png (from the main menu), popup-level-start.png,
// popup-buy-powerup.png, popup-skip-level.png, popup-wheel.png (at rest) and
// popup-wheel-result.png (after a spin).
#include <gtest/gtest.h>

#include "controls/BuyPowerupButton.h"
#include "controls/IconButton.h"
#include "controls/PowerUpButton.h"
#include "controls/StateButton.h"
#include "controls/StoreButton.h"
#include "controls/ToggleButton.h"
#include "modules/screenmanager/model/ScreenManagerModel.h"
#include "platform/core/Random.h"
#include "platform/display/Image.h"
#include "platform/text/TextField.h"
#include "platform/ui/Scale9Image.h"
#include "screens/popups/PopupLayout.h"
#include "screens/popups/buypowerup/model/PopupBuyPowerupDataVO.h"
#include "screens/popups/buypowerup/view/PopupBuyPowerupVC.h"
#include "screens/popups/levelstart/view/PopupLevelStartVC.h"
#include "screens/popups/pause/view/PopupPauseVC.h"
#include "screens/popups/skiplevel/view/PopupSkipLevelVC.h"
#include "screens/popups/wheeloffortune/view/PopupWheelOfFortuneVC.h"
#include "support/LevelRoadFixture.h"
#include "support/PixelChecks.h"
#include "support/TextSizes.h"

using namespace qm;
using namespace qm::test;
namespace px = qm::test::pixels;

namespace {

bool lightBlue(px::Rgb c) {  // the PLAY button
    return c.b > 200 && c.g > 140 && c.r < 170;
}
bool wheelRed(px::Rgb c) {
    return c.r > 180 && c.g < 100 && c.b < 100;
}
bool dark(px::Rgb c) {
    return c.r < 40 && c.g < 40 && c.b < 40;
}

struct Shown : LevelRoadFixture {
    Shown() {
        makeWorlds({5});
        setCoins(35);
    }
    template <class V>
    std::shared_ptr<V> open(const std::string& id, std::any record = {}) {
        showPopup(id, std::move(record));
        run(1500);  // the elastic entry has settled
        return top<V>();
    }
    void capture(const char* name) {
        ASSERT_TRUE(harness.capturePNG(LevelRoadFixture::pngPath(name)));
        for (const std::string& small : qmtest::smallTexts(harness.stage()))
            ADD_FAILURE() << name << ": " << small;
    }
    double share(const plat::DisplayObject& o, const px::Kind& kind) {
        return px::share(harness, px::boundsOf(harness, o), kind);
    }
    int count(const plat::DisplayObject& o, const px::Kind& kind) {
        return px::count(harness, px::boundsOf(harness, o), kind);
    }
    // The panel is drawn, centred, over the dark layer, with its coin badge.
    void expectFrame(const PopupBaseVC& popup) {
        const plat::Rectangle p = px::boundsOf(harness, *popup.panel());
        EXPECT_NEAR(p.x + p.width / 2, 360, 2);
        EXPECT_NEAR(p.y + p.height / 2, 640, 8);  // the close button stands above the panel
        EXPECT_GT(
            px::share(harness, {p.x + p.width * 0.05, p.y + p.height * 0.4, p.width * 0.025, p.height * 0.2},
                      px::panelBlue),
            0.9);
        EXPECT_GT(px::share(harness, {0, 0, 720, p.y - 10}, dark), 0.95);
        EXPECT_GT(count(*popup.coinText(), px::white), 5);
        EXPECT_GT(px::colours(harness), 300u);
    }
};

}  // namespace

TEST(LevelPopupsRender, PauseInALevelAndAsTheSettings) {
    for (bool fromMenu : {false, true}) {
        Shown f;
        auto record = std::make_shared<PopupPauseDataVO>();
        record->openedFromMainMenu = fromMenu;
        auto popup = f.open<PopupPauseVC>(ScreenManagerModel::PAUSE, record);
        f.capture(fromMenu ? "popup-settings" : "popup-pause");
        f.expectFrame(*popup);
        EXPECT_GT(f.count(*popup->heading(), px::white), 200);
        EXPECT_GT(f.share(*popup->soundToggle(), px::buttonGreen), 0.35);
        EXPECT_GT(f.share(*popup->musicToggle(), px::buttonGreen), 0.35);
        EXPECT_GT(f.share(*popup->fish()->frame(), px::gold), 0.05);  // the porthole's rim
        const plat::Rectangle music = px::boundsOf(f.harness, *popup->musicToggle());
        const plat::Rectangle panel = px::boundsOf(f.harness, *popup->panel());
        const plat::Rectangle below{panel.x + 30, music.bottom() + 5, panel.width - 60,
                                    panel.bottom() - music.bottom() - 40};
        if (fromMenu) {
            EXPECT_EQ(px::count(f.harness, below, px::cream), 0);
        } else {
            EXPECT_GT(f.share(*popup->homeButton(), px::cream), 0.25);
            EXPECT_GT(f.share(*popup->levelsButton(), px::cream), 0.25);
            // The two buttons of the row stand apart, at the toggles' edges, with the panel's
            // blue between them down their whole height.
            const plat::Rectangle home = px::boundsOf(f.harness, *popup->homeButton());
            const plat::Rectangle levels = px::boundsOf(f.harness, *popup->levelsButton());
            EXPECT_LT(home.right(), levels.x);
            EXPECT_NEAR(home.x, music.x, 1);
            EXPECT_NEAR(levels.right(), music.right(), 1);
            const plat::Rectangle gap{home.right() + 1, home.y + 10, levels.x - home.right() - 2,
                                      home.height - 20};
            ASSERT_GT(gap.width, 0);
            EXPECT_GT(px::share(f.harness, gap, px::panelBlue), 0.9);
        }
    }
}

TEST(LevelPopupsRender, LevelStart) {
    Shown f;
    auto record = std::make_shared<PopupLevelStartDataVO>();
    record->levelId = 4;
    record->starRate = 2;
    record->totalScore = 12480;
    record->userName = "Player";
    auto popup = f.open<PopupLevelStartVC>(ScreenManagerModel::LEVEL_START, record);
    f.capture("popup-level-start");
    f.expectFrame(*popup);
    EXPECT_GT(f.count(*popup->title(), px::white), 200);
    EXPECT_GT(f.count(*popup->nameText(), px::white), 40);
    EXPECT_GT(f.count(*popup->scoreText(), px::white), 40);
    EXPECT_GT(f.share(*popup->playButton(), lightBlue), 0.25);  // the rest is its heavy caption
    // In a 405-pixel-wide window (the design shown at 405 / 720) the counts and the share line
    // are still at least 13 pixels high: whole, not shrunk to fit.
    const double small = 405.0 / 720;
    ASSERT_TRUE(popup->shareText());
    EXPECT_GE(popup->shareText()->shownFontSize() * small, 13);
    EXPECT_EQ(popup->shareText()->lineCount(), 3);
    for (const auto& b : popup->powerUpButtons()) {
        EXPECT_GE(b->countText()->shownFontSize() * small, 13);
        EXPECT_GT(f.count(*b->countText(), px::white), 20) << "a count in white";
    }
    EXPECT_GT(f.share(*popup->portrait(), px::white), 0.15);  // the default portrait's figure
    // Two full stars and an empty one, right of the score.
    const plat::Rectangle score = px::boundsOf(f.harness, *popup->scoreText());
    const plat::Rectangle panel = px::boundsOf(f.harness, *popup->panel());
    const double starsLeft = score.right() + 5;
    const plat::Rectangle stars{starsLeft, score.y - 60, panel.right() - starsLeft - 20, 90};
    const int gold = px::count(f.harness, stars, px::gold);
    EXPECT_GT(gold, 200);
    EXPECT_LT(px::count(f.harness, {stars.x + stars.width * 0.7, stars.y, stars.width * 0.3, stars.height},
                        px::gold),
              gold / 10);
}

TEST(LevelPopupsRender, BuyPowerup) {
    Shown f;
    auto record = std::make_shared<PopupBuyPowerupDataVO>();
    auto popup = f.open<PopupBuyPowerupVC>(ScreenManagerModel::BUY_POWERUP, record);
    f.capture("popup-buy-powerup");
    f.expectFrame(*popup);
    EXPECT_EQ(popup->title()->text(), "FREEZE");
    EXPECT_GT(f.count(*popup->title(), px::white), 200);
    EXPECT_GT(f.count(*popup->countText(), px::white), 8);
    EXPECT_GT(f.count(*popup->description(), px::white), 30);
    EXPECT_GT(f.share(*popup->buyButton(), px::buttonGreen), 0.3);
    EXPECT_GT(f.count(*popup->buyButton()->coin(), px::gold), 50);
    EXPECT_GT(f.share(*popup->picture(), [](px::Rgb c) { return c.b > 200 && c.g > 180; }), 0.1);  // the ice
}

TEST(LevelPopupsRender, SkipLevel) {
    Shown f;
    auto popup = f.open<PopupSkipLevelVC>(ScreenManagerModel::SKIP_LEVEL);
    f.capture("popup-skip-level");
    f.expectFrame(*popup);
    EXPECT_GT(f.count(*popup->header(), px::white), 200);
    EXPECT_GT(f.count(*popup->message(), px::white), 40);
    EXPECT_GT(f.share(*popup->fish()->frame(), px::gold), 0.05);
    EXPECT_GT(f.share(*popup->videoButton(), px::buttonGreen), 0.3);
    EXPECT_GT(f.count(*popup->videoButton()->videoIcon(), wheelRed), 50);
}

TEST(LevelPopupsRender, PrizeWheelAtRestAndItsResult) {
    Shown f;
    plat::Random::main().pushFixed(0.7);  // the spin that ends on the empty segment
    auto popup = f.open<PopupWheelOfFortuneVC>(ScreenManagerModel::WHEEL_OF_FORTUNE);
    f.capture("popup-wheel");
    f.expectFrame(*popup);
    EXPECT_DOUBLE_EQ(px::boundsOf(f.harness, *popup->panel()).width, 600);
    // At rest segment 0 is under the ticker, so the empty (red) segment is at the bottom.
    const plat::Rectangle wheel = px::boundsOf(f.harness, *popup->wheel());
    const double cx = wheel.x + wheel.width / 2, cy = wheel.y + wheel.height / 2;
    EXPECT_GT(px::share(f.harness, {cx - 15, cy + 175, 30, 20}, wheelRed), 0.8);
    EXPECT_LT(px::share(f.harness, {cx - 15, cy - 195, 30, 20}, wheelRed), 0.1);
    EXPECT_GT(f.count(*popup->ticker(), wheelRed), 100);
    EXPECT_GT(f.share(*popup->spinButton(), px::buttonGreen), 0.33);  // around its heavy caption

    popup->spinButton()->trigger();
    f.run(500 + 306 * 1000.0 / 60 + 400 + 400 + 500 + 1600);
    ASSERT_NE(popup->resultPanel(), nullptr);
    f.capture("popup-wheel-result");
    const plat::Rectangle result = px::boundsOf(f.harness, *popup->resultPanel());
    EXPECT_NEAR(result.y + result.height / 2, 640, 3);  // dropped to the middle of the popup
    EXPECT_GT(f.count(*popup->resultTitle(), px::white), 200);
    EXPECT_GT(f.count(*popup->resultName(), px::white), 100);
    EXPECT_GT(f.share(*popup->resultButton(), px::buttonGreen), 0.33);
    EXPECT_NEAR(popup->angle(), 202.5, 1e-3);
}
