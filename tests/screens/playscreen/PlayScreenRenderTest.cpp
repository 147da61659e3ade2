// The play screen drawn headless with the real art, in both layouts: the bottom menu on a tall
// screen and the left menu on a wider one. Written to build/screens/play-bottom.png and
// build/screens/play-left.png, and on a very tall screen to build/screens/play-tall.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "controls/PowerUpButton.h"
#include "screens/playscreen/PlayScreenFixture.h"
#include "screens/playscreen/view/HeatmeterVC.h"
#include "screens/playscreen/view/PlayScreenSubMenu.h"
#include "screens/playscreen/view/PlayScreenTopMenu.h"

using namespace qm;
using namespace qmtest;

namespace {

// A level of the shipped kind: a start, a winding path to the finish, a lock, a coin pipe.
const std::vector<std::string> kShownLevel = {
    "S1 I1 L2 . D2 .",     //
    ". . I0 . C0 .",       //
    "L3 T2 X0 I1 L1 .",    //
    "I0 . L0 L2 . .",      //
    "L0 H0 J1 I0! . L3",   //
    ". . I1 L1 . I0",      //
    ". D1 . T3 L2 I0",     //
    ". . . . F2 L0",       //
};

std::string shotPath(const std::string& name) {
    auto dir = std::filesystem::path(QM_APP_DIR).parent_path() / "screens";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

int channel(std::uint32_t rgba, int shift) {
    return static_cast<int>((rgba >> shift) & 0xff);
}

bool isPlaceholder(std::uint32_t rgba) {
    return channel(rgba, 24) > 240 && channel(rgba, 16) < 15 && channel(rgba, 8) > 240;
}

// No pixel of the frame shows the magenta of a missing texture.
std::size_t placeholderPixels(const plat::testing::Harness::Frame& frame) {
    std::size_t n = 0;
    for (std::uint32_t px : frame.rgba) n += isPlaceholder(px);
    return n;
}

// One drawn frame, read at stage points.
struct Shot {
    plat::testing::Harness& h;
    plat::testing::Harness::Frame frame = h.frame();
    std::uint32_t rgb(double x, double y) const {
        const plat::Point n = h.app().stageToNative({x, y});
        return frame.at(static_cast<int>(n.x), static_cast<int>(n.y)) >> 8;
    }
    // How many distinct colours a stage rectangle shows (a blank or flat area shows one or two).
    std::size_t colours(double x0, double y0, double x1, double y1) const {
        std::set<std::uint32_t> seen;
        for (double y = y0; y < y1; y += 4)
            for (double x = x0; x < x1; x += 4) seen.insert(rgb(x, y));
        return seen.size();
    }
    // Pixels of the bare backdrop inside a stage rectangle, one pixel in from its edges: none
    // where the board is drawn whole, without seams between its tiles.
    std::size_t backdropInside(double x0, double y0, double x1, double y1) const {
        const plat::Point a = h.app().stageToNative({x0, y0}), b = h.app().stageToNative({x1, y1});
        std::size_t n = 0;
        for (int y = static_cast<int>(a.y) + 1; y < static_cast<int>(b.y) - 1; ++y)
            for (int x = static_cast<int>(a.x) + 1; x < static_cast<int>(b.x) - 1; ++x)
                n += (frame.at(x, y) >> 8) == BoardBaseScreen::BACKDROP_COLOR;
        return n;
    }
};

// Shows the level, writes the frame and checks it shows no missing texture.
Shot showLevel(PlayFixture& f, const std::string& png) {
    f.addLevel(0, 2, kShownLevel);
    f.model<UserModel>().removeCoins(f.model<UserModel>().getUserCoins());
    f.model<UserModel>().addCoins(35);
    f.model<UserModel>().setHighScore(0, 0, 12480);
    f.start(0, 2);
    f.run(2600);  // the GO has dropped through, the start animations are over
    EXPECT_TRUE(f.harness.capturePNG(shotPath(png)));
    Shot shot{f.harness};
    EXPECT_EQ(placeholderPixels(shot.frame), 0u);
    return shot;
}

}  // namespace

TEST(PlayScreenRender, TheBottomLayoutOnATallScreen) {
    PlayFixture f(720, 1280);
    const Shot shot = showLevel(f, "play-bottom.png");
    PlayScreenVC& s = f.screen();
    ASSERT_FALSE(s.isLeftLayout());

    const double H = f.harness.stage().stageHeight();
    const double boardTop = s.tileContainer()->y(), boardH = 960 * s.boardScale();
    const double boardLeft = s.tileContainer()->x(), boardW = 720 * s.boardScale();
    // Top bar, board and bottom bar stack without gaps.
    EXPECT_DOUBLE_EQ(boardTop, s.topHudHeight());
    EXPECT_NEAR(boardTop + boardH + s.bottomHudHeight(), H, 0.5);
    // Each band is drawn (many colours), not left blank.
    EXPECT_GT(shot.colours(0, 0, 720, s.topHudHeight()), 40u);
    EXPECT_GT(shot.colours(boardLeft, boardTop, boardLeft + boardW, boardTop + boardH), 40u);
    EXPECT_EQ(shot.backdropInside(boardLeft, boardTop, boardLeft + boardW, boardTop + boardH), 0u);
    EXPECT_GT(shot.colours(0, H - s.bottomHudHeight(), 720, H), 40u);
    // The fillers close the narrow board's sides: no backdrop shows beside it.
    const std::uint32_t backdrop = 0x34DDEE;
    EXPECT_NE(shot.rgb(boardLeft / 2, boardTop + boardH / 2), backdrop);
    EXPECT_NE(shot.rgb(720 - boardLeft / 2, boardTop + boardH / 2), backdrop);
    // The tank sits at the bar's left end, the fish in it.
    auto* menu = s.subMenu();
    const plat::Rectangle tank = menu->fishTank()->getBounds(nullptr);
    EXPECT_LT(tank.x, 40);
    EXPECT_GT(tank.y, H - s.bottomHudHeight());
    EXPECT_GT(shot.colours(tank.x + 20, tank.y + 15, tank.right() - 20, tank.bottom() - 15), 20u);
}

TEST(PlayScreenRender, TheLeftLayoutOnAWideScreen) {
    PlayFixture f(768, 1024);
    const Shot shot = showLevel(f, "play-left.png");
    PlayScreenVC& s = f.screen();
    ASSERT_TRUE(s.isLeftLayout());

    const double H = f.harness.stage().stageHeight();
    const double boardLeft = s.tileContainer()->x();
    // The board fills the height under the top bar and ends at the right edge.
    EXPECT_NEAR(boardLeft + 720 * s.boardScale(), 720, 0.5);
    EXPECT_NEAR(s.tileContainer()->y() + 960 * s.boardScale(), H, 0.5);
    EXPECT_GT(shot.colours(boardLeft, s.topHudHeight(), 720, H), 40u);
    EXPECT_EQ(shot.backdropInside(boardLeft, s.topHudHeight(), 720, H), 0u);
    // The column left of the board holds the tank at its top and the buttons below.
    auto* menu = s.subMenu();
    const plat::Rectangle tank = menu->fishTank()->getBounds(nullptr);
    EXPECT_LE(tank.right(), boardLeft + 0.5);
    EXPECT_NEAR(tank.y, s.topHudHeight() + 30, 0.5);
    EXPECT_GT(shot.colours(tank.x + 15, tank.y + 15, tank.right() - 15, tank.bottom() - 15), 20u);
    const plat::Rectangle first = menu->buttons().front()->getBounds(nullptr);
    const plat::Rectangle last = menu->buttons().back()->getBounds(nullptr);
    const plat::Rectangle buttons{first.x, first.y, first.width, last.bottom() - first.y};
    EXPECT_GT(buttons.y, tank.bottom());
    EXPECT_LE(buttons.right(), boardLeft + 0.5);
    EXPECT_GT(shot.colours(buttons.x, buttons.y, buttons.right(), buttons.bottom()), 40u);
    EXPECT_NE(shot.rgb(boardLeft / 2, H - 20), 0x34DDEEu);
}

TEST(PlayScreenRender, OnAVeryTallScreenTheBoardKeepsItsSizeWithPanelAboveAndBelow) {
    PlayFixture f(720, 1600);
    const Shot shot = showLevel(f, "play-tall.png");
    PlayScreenVC& s = f.screen();
    ASSERT_DOUBLE_EQ(s.boardScale(), 1);
    const double top = s.tileContainer()->y(), H = f.harness.stage().stageHeight();
    ASSERT_GT(top, s.topHudHeight() + 100);
    // The room between the bars and the board shows panel, not the bare backdrop.
    for (double y : {s.topHudHeight() + 20, top - 20, top + 960 + 20, H - s.bottomHudHeight() - 20})
        for (double x : {40.0, 360.0, 680.0}) EXPECT_NE(shot.rgb(x, y), 0x34DDEEu) << x << "," << y;
    EXPECT_GT(shot.colours(0, top, 720, top + 960), 40u);
}
