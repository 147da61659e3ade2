// Where a window may stand: the display's usable area less the window manager's frame.
#include "platform/app/WindowBounds.h"

#include <gtest/gtest.h>

using plat::WindowBounds;
using Size = WindowBounds::Size;

namespace {

// A 1280 x 720 desktop with a 30-point panel at the top, windows framed by a 28-point title bar
// and 2-point edges: 1276 x 660 points of room.
WindowBounds laptop() {
    return WindowBounds(0, 30, 1280, 690, WindowBounds::Frame{28, 2, 2, 2});
}

TEST(WindowBounds, TheRoomIsTheUsableAreaLessTheFrame) {
    EXPECT_EQ(laptop().room(), (Size{1276, 660}));
    EXPECT_EQ(WindowBounds(0, 0, 1024, 768).room(), (Size{1024, 768}));
}

TEST(WindowBounds, AWindowOpensWithinTheRoomKeepingTheShapeAskedFor) {
    struct Case {
        const char* what;
        int width, height;
        Size opens;
    };
    const WindowBounds b = laptop();
    for (const Case& c : {
             // None asked for: 9:16, as tall as the room allows.
             Case{"default", 0, 0, {371, 660}},
             // A size that fits is kept.
             Case{"fits", 400, 600, {400, 600}},
             Case{"exactly the room", 1276, 660, {1276, 660}},
             // Too tall or too wide: smaller as a whole, the shape kept.
             Case{"wide, too tall", 1200, 700, {1131, 660}},
             Case{"tall", 1200, 2136, {370, 660}},
             Case{"too wide", 2552, 300, {1276, 150}},
         }) {
        SCOPED_TRACE(c.what);
        const Size s = b.startSize(c.width, c.height);
        EXPECT_EQ(s, c.opens);
        EXPECT_TRUE(b.fits(s.width, s.height));
        if (c.width > 0) {
            EXPECT_NEAR(double(s.height) / s.width, double(c.height) / c.width, 0.01);
        }
    }
    // A display without panels or frames: the whole screen's height.
    EXPECT_EQ(WindowBounds(0, 0, 1280, 720).startSize(0, 0), (Size{405, 720}));
}

TEST(WindowBounds, AResizedWindowIsCutBackToTheRoomSideBySide) {
    const WindowBounds b = laptop();
    struct Case {
        int width, height;
        Size after;
    };
    for (const Case& c : {Case{1200, 600, {1200, 600}},     // within: the player's shape
                          Case{1200, 2136, {1200, 660}},    // widened, then made taller than the screen
                          Case{3000, 400, {1276, 400}},     // wider than the screen
                          Case{5000, 5000, {1276, 660}}}) {
        EXPECT_EQ(b.clamp(c.width, c.height), c.after) << c.width << "x" << c.height;
        EXPECT_EQ(b.fits(c.width, c.height), c.after == (Size{c.width, c.height}));
    }
}

TEST(WindowBounds, PositionsKeepTheFramedWindowOnTheUsableArea) {
    const WindowBounds b = laptop();
    int x = 0, y = 0;
    b.centre(371, 660, x, y);
    EXPECT_EQ(x, 2 + (1276 - 371) / 2);
    EXPECT_EQ(y, 30 + 28);  // under the panel and the title bar
    // A window pushed off the bottom right comes back so its frame touches the area's edges...
    x = 1200, y = 600;
    b.keepInside(400, 300, x, y);
    EXPECT_EQ(x, 1280 - 2 - 400);
    EXPECT_EQ(y, 30 + 690 - 2 - 300);
    // ...and one off the top left comes back under the panel.
    x = -50, y = 0;
    b.keepInside(400, 300, x, y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 58);
    // A window inside stays where it is.
    x = 300, y = 200;
    b.keepInside(400, 300, x, y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 200);
}

}  // namespace
