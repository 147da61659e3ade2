// The real mouse path: SDL mouse events in a window whose shape differs from the stage, through
// the frame loop's event poll, down to the display object under the pointer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/core/Clock.h"
#include "platform/display/Quad.h"
#include "platform/input/TouchEvent.h"
#include "support/TestWindow.h"

using namespace plat;

namespace {

// Two tiles side by side, 120 wide as the board's pieces, at stage x 240..360 and 360..480,
// y 420..540; every touch phase each one hears is noted with its stage position.
struct Tiles {
    explicit Tiles(Stage& stage) {
        for (int i = 0; i < 2; ++i) {
            auto tile = std::make_shared<Quad>(120, 120, i == 0 ? 0xff0000 : 0x00ff00);
            tile->setPosition(240 + 120 * i, 420);
            auto* seen = &heard[i];
            Quad* self = tile.get();
            tile->on<TouchEvent>(TouchEvent::TOUCH, ListenerKey::named(seen, "t"), [seen, self](TouchEvent& e) {
                for (Touch* t : e.getTouches(self)) {
                    static const char* names[] = {"hover", "began", "moved", "stationary", "ended"};
                    seen->push_back(std::string(names[static_cast<int>(t->phase())]) + " " +
                                    std::to_string(static_cast<int>(std::lround(t->globalX()))) + "," +
                                    std::to_string(static_cast<int>(std::lround(t->globalY()))));
                }
                if (e.endedOver(self)) seen->push_back("tap");
            });
            stage.addChild(tile);
            tiles.push_back(tile);
        }
    }
    std::vector<std::shared_ptr<Quad>> tiles;
    std::vector<std::string> heard[2];
};

// A real window (SDL's dummy video driver under test), its stage 720 x 960 shown whole.
struct MouseWindow : qm::test::TestWindow {
    MouseWindow(int w, int h) : TestWindow(w, h) {
        if (!ok) return;
        app.stage().setStageSize(720, 960);
        app.setScaleMode(ScaleMode::ShowAll);
        frame();
    }
};

struct Shape {
    const char* name;
    int width, height;
    // Window position of a stage point, by the letterbox of that shape.
    double scale, offsetX, offsetY;
    int wx(double stageX) const { return static_cast<int>(std::lround(offsetX + stageX * scale)); }
    int wy(double stageY) const { return static_cast<int>(std::lround(offsetY + stageY * scale)); }
};

void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.name;
}

class MousePath : public ::testing::TestWithParam<Shape> {};

TEST_P(MousePath, TheLeftButtonTapsTheTileUnderThePointerAndMovesOnlyWhilePressed) {
    const Shape& s = GetParam();
    MouseWindow w(s.width, s.height);
    ASSERT_TRUE(w.ok) << SDL_GetError();
    ASSERT_EQ(w.app.nativeWidth(), s.width);
    ASSERT_EQ(w.app.nativeHeight(), s.height);
    const Rectangle v = w.app.viewport();
    EXPECT_NEAR(v.x, s.offsetX, 0.5);
    EXPECT_NEAR(v.y, s.offsetY, 0.5);
    EXPECT_NEAR(v.width, 720 * s.scale, 0.5);
    Tiles tiles(w.app.stage());

    // Moving over the tiles without a button, and the right button, touch nothing.
    w.motion(s.wx(300), s.wy(480), 0);
    w.motion(s.wx(420), s.wy(480), 0);
    w.button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, s.wx(420), s.wy(480));
    w.button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, s.wx(420), s.wy(480));
    w.frame();
    EXPECT_TRUE(tiles.heard[0].empty()) << ::testing::PrintToString(tiles.heard[0]);
    EXPECT_TRUE(tiles.heard[1].empty()) << ::testing::PrintToString(tiles.heard[1]);
    EXPECT_FALSE(w.app.touches().isTouching());

    // A left click on the right tile, near its left edge: that tile, at the stage point under the
    // pointer (within the window's pixel grid).
    w.button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, s.wx(370), s.wy(480));
    w.frame();
    ASSERT_EQ(tiles.heard[1].size(), 1u);
    EXPECT_EQ(tiles.heard[1][0].rfind("began ", 0), 0u);
    EXPECT_TRUE(w.app.touches().isTouching());
    // While pressed the pointer's moves are the touch's moves, a right button changes nothing.
    w.motion(s.wx(400), s.wy(500), SDL_BUTTON_LMASK);
    w.button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, s.wx(400), s.wy(500));
    w.frame();
    ASSERT_EQ(tiles.heard[1].size(), 2u);
    EXPECT_EQ(tiles.heard[1][1].rfind("moved ", 0), 0u);
    EXPECT_TRUE(w.app.touches().isTouching());
    w.button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, s.wx(400), s.wy(500));
    w.frame();
    ASSERT_EQ(tiles.heard[1].size(), 4u) << ::testing::PrintToString(tiles.heard[1]);
    EXPECT_EQ(tiles.heard[1][2].rfind("ended ", 0), 0u);
    EXPECT_EQ(tiles.heard[1][3], "tap");
    EXPECT_TRUE(tiles.heard[0].empty());
    EXPECT_FALSE(w.app.touches().isTouching());
    // The stage positions of the touch are the stage points the pointer stood over.
    const double pixel = 1 / s.scale;  // one window pixel in stage units
    for (const std::string& line : {tiles.heard[1][1], tiles.heard[1][2]}) {
        const auto space = line.find(' '), comma = line.find(',');
        EXPECT_NEAR(std::stod(line.substr(space + 1, comma - space - 1)), 400, pixel) << line;
        EXPECT_NEAR(std::stod(line.substr(comma + 1)), 500, pixel) << line;
    }

    // The left tile, by its centre.
    w.button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, s.wx(300), s.wy(480));
    w.button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, s.wx(300), s.wy(480));
    w.frame();
    EXPECT_EQ(tiles.heard[0].size(), 3u) << ::testing::PrintToString(tiles.heard[0]);
    EXPECT_EQ(tiles.heard[0].back(), "tap");
    EXPECT_EQ(tiles.heard[1].size(), 4u);

    // A click in the band beside or above the stage reaches neither tile.
    const int bandX = s.offsetX > 1 ? static_cast<int>(s.offsetX / 2) : s.wx(300);
    const int bandY = s.offsetY > 1 ? static_cast<int>(s.offsetY / 2) : s.wy(480);
    w.button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, bandX, bandY);
    w.button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, bandX, bandY);
    w.frame();
    EXPECT_EQ(tiles.heard[0].size(), 3u);
    EXPECT_EQ(tiles.heard[1].size(), 4u);
}

// 900 x 600: the stage (scale 0.625) stands between bands left and right. 400 x 760: the stage
// (scale 5/9) stands between bands above and below. Both fit the dummy driver's 1024 x 768 display.
INSTANTIATE_TEST_SUITE_P(Letterbox, MousePath,
                         ::testing::Values(Shape{"bands_left_and_right", 900, 600, 0.625, 225, 0},
                                           Shape{"bands_above_and_below", 400, 760, 400.0 / 720, 0,
                                                 (760 - 960 * 400.0 / 720) / 2}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
