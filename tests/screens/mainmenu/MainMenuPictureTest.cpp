// The main menu's layout on screens of several shapes, and its pictures (the menu at rest and
// the intro) written to build/screens with pixel checks.
#include <gtest/gtest.h>

#include "controls/IconButton.h"
#include "controls/StateButton.h"
#include "modules/screenmanager/model/ScreenList.h"
#include "modules/user/model/UserModel.h"
#include "screens/mainmenu/controller/BootstrapMainMenu.h"
#include "screens/mainmenu/view/MainMenuVC.h"
#include "screens/transitions/ScreenTransition.h"
#include "support/MenusHarness.h"

using namespace qm;
using namespace qmtest;

namespace {

std::shared_ptr<MainMenuVC> openMenu(MenusHarness& m) {
    m.context->commandMap().execute<BootstrapMainMenu>();
    GameConfig::permanentAssetsLoaded = true;
    m.changeScreen(ScreenList::MAIN_MENU, ScreenTransition::INSTANT);
    return m.screen<MainMenuVC>();
}

plat::Rectangle bounds(const plat::DisplayObject& o, MenusHarness& m) {
    return o.getBounds(&m.harness.stage());
}

int channel(std::uint32_t rgba, int shift) {
    return static_cast<int>((rgba >> shift) & 0xff);
}
bool isMagenta(std::uint32_t p) {
    return channel(p, 24) > 200 && channel(p, 16) < 60 && channel(p, 8) > 200;
}
bool isWhite(std::uint32_t p) {
    return channel(p, 24) > 235 && channel(p, 16) > 235 && channel(p, 8) > 235;
}
// The menu's meadow: green over red and blue.
bool isMeadow(std::uint32_t p) {
    return channel(p, 16) > channel(p, 24) + 20 && channel(p, 16) > channel(p, 8);
}

// Share of the sampled points of a stage rectangle of the last frame for which `test` holds.
template <class F>
double share(MenusHarness& m, plat::Rectangle r, F test) {
    const plat::testing::Harness::Frame frame = m.harness.frame();
    const double scale = frame.width / 720.0;
    int hits = 0, total = 0;
    for (double y = r.y + 2; y < r.y + r.height - 2; y += 4)
        for (double x = r.x + 2; x < r.x + r.width - 2; x += 4, ++total)
            hits += test(frame.at(static_cast<int>(x * scale), static_cast<int>(y * scale)));
    return total ? double(hits) / total : 0;
}

}  // namespace

TEST(MainMenuLayout, TheFreeSpaceIsSharedOutAndEveryPartIsCentred) {
    double previousGap = -1e9;
    for (int nativeHeight : {960, 1280, 1560}) {
        SCOPED_TRACE(nativeHeight);
        MenusHarness m(720, nativeHeight);
        auto menu = openMenu(m);
        ASSERT_NE(menu, nullptr);
        const double H = GameConfig::RESOLUTION.y;
        ASSERT_DOUBLE_EQ(H, nativeHeight);
        // Measured before the entry animation moves anything.
        plat::Rectangle logo = bounds(*menu->logoContainer(), m), playB = bounds(*menu->playButton(), m),
                        row1 = bounds(*menu->firstRow(), m), rate = bounds(*menu->rateText(), m),
                        row2 = bounds(*menu->secondRow(), m);
        // 0.35 of the free space above the logo (below 70 px) and between the logo and PLAY
        // (less 35 px), 0.1 between each of the lower parts.
        const double tenth = (menu->logoContainer()->y() - 70) / 3.5;
        EXPECT_NEAR(playB.y - (logo.y + logo.height) + 35, 3.5 * tenth, 1e-6);
        EXPECT_NEAR(row1.y - (playB.y + playB.height), tenth, 1e-6);
        EXPECT_NEAR(rate.y - (row1.y + row1.height), tenth, 1e-6);
        EXPECT_NEAR(row2.y - (rate.y + rate.height), tenth, 1e-6);
        EXPECT_GT(tenth, previousGap);  // taller screens, wider gaps
        previousGap = tenth;
        EXPECT_LE(row2.y + row2.height, H);
        for (const plat::Rectangle& r : {playB, row1, rate, row2}) EXPECT_NEAR(r.x + r.width / 2, 360, 0.5);
        EXPECT_DOUBLE_EQ(menu->logoContainer()->x(), 360);
        // The rows: Settings then the leaderboard 10 px on; three share buttons at 0.8.
        EXPECT_DOUBLE_EQ(menu->leaderboardButton()->x(),
                         menu->settingsButton()->x() + menu->settingsButton()->width() + 10);
        EXPECT_DOUBLE_EQ(menu->facebookButton()->scaleX(), 0.8);
        EXPECT_DOUBLE_EQ(menu->twitterButton()->x(),
                         menu->facebookButton()->x() + menu->facebookButton()->width() + 10);
    }
}

TEST(MainMenuPicture, TheMenuAtRestAndItsIntro) {
    MenusHarness m;
    auto menu = openMenu(m);
    ASSERT_NE(menu, nullptr);
    m.harness.advance(3000);  // the logo has dropped in, the controls have faded in
    ASSERT_TRUE(m.harness.capturePNG(MenusHarness::picturePath("main-menu.png")));

    // Background at the corners, the PLAY button blue with its white caption, the rows and the
    // rate text where they were laid out, and no placeholder anywhere.
    EXPECT_TRUE(isMeadow(m.harness.pixelAtStage(360, 8)));
    plat::Rectangle playB = bounds(*menu->playButton(), m);
    const std::uint32_t playCentre = m.harness.pixelAtStage(playB.x + 30, playB.y + playB.height / 2);
    EXPECT_GT(channel(playCentre, 8), channel(playCentre, 24) + 60) << std::hex << playCentre;
    EXPECT_GT(share(m, playB, isWhite), 0.03);
    EXPECT_LT(share(m, bounds(*menu->logoContainer(), m), isMeadow), 0.7);
    EXPECT_GT(share(m, bounds(*menu->rateText(), m), isWhite), 0.05);
    for (auto* b : {menu->settingsButton().get(), menu->leaderboardButton().get(), menu->twitterButton().get()})
        EXPECT_LT(share(m, bounds(*b, m), isMeadow), 0.3);
    EXPECT_EQ(share(m, {0, 0, 720, GameConfig::RESOLUTION.y}, isMagenta), 0);

    // The intro: the picture over the whole height, scrolling, with its skip button.
    menu->playButton()->trigger();
    m.harness.advance(5000);
    ASSERT_TRUE(m.harness.capturePNG(MenusHarness::picturePath("main-menu-intro.png")));
    EXPECT_LT(share(m, {0, 0, 720, GameConfig::RESOLUTION.y}, isMeadow), 0.3);
    EXPECT_EQ(share(m, {0, 0, 720, GameConfig::RESOLUTION.y}, isMagenta), 0);
    plat::Rectangle skip = bounds(*menu->skipButton(), m);
    EXPECT_GT(skip.width, 20);
    EXPECT_GT(menu->introScroller()->horizontalScrollPosition(), 0);
}
