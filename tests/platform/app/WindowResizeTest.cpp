// A real window (SDL's dummy video driver, whose one display is 1024 x 768) opened and resized
// through the frame loop: it never grows past the display, keeps the shape the player gives it,
// and shows the whole stage between bars, with clicks landing on what is under the pointer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/app/Application.h"
#include "platform/app/ResizeEvent.h"
#include "platform/core/Clock.h"
#include "platform/display/Quad.h"
#include "platform/input/TouchEvent.h"
#include "support/TestWindow.h"

using namespace plat;

namespace {

using Window = qm::test::TestWindow;

TEST(WindowResize, AWindowAskedLargerThanTheDisplayOpensWithinItInItsShape) {
    Window w(1200, 2136);
    ASSERT_TRUE(w.ok) << SDL_GetError();
    const SDL_Rect d = w.display(), s = w.size();
    ASSERT_GT(d.w, 0);
    EXPECT_LE(s.w, d.w);
    EXPECT_EQ(s.h, d.h);  // as tall as the display allows
    EXPECT_NEAR(double(s.h) / s.w, 2136.0 / 1200, 0.01);
    // The stage's design height follows the shape the window opened at.
    EXPECT_NEAR(w.app.stage().stageHeight(), 720.0 * s.h / s.w, 1e-9);
}

TEST(WindowResize, WideningKeepsTheHeightAndFitsTheStageBetweenBars) {
    Window w(360, 640);
    ASSERT_TRUE(w.ok) << SDL_GetError();
    ASSERT_DOUBLE_EQ(w.app.stage().stageHeight(), 1280);
    int resizes = 0;
    w.app.stage().on<ResizeEvent>(ResizeEvent::RESIZE, ListenerKey::named(&resizes, "r"),
                                  [&resizes](ResizeEvent&) { ++resizes; });
    // A tile in the stage's middle column, and one touching its right edge.
    auto middle = std::make_shared<Quad>(120, 120, 0xff0000);
    middle->setPosition(300, 600);
    auto edge = std::make_shared<Quad>(120, 120, 0x00ff00);
    edge->setPosition(600, 600);
    int taps[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        Quad* q = (i == 0 ? middle : edge).get();
        int* n = &taps[i];
        q->on<TouchEvent>(TouchEvent::TOUCH, ListenerKey::named(n, "t"), [q, n](TouchEvent& e) {
            if (e.endedOver(q)) ++*n;
        });
        w.app.stage().addChild(i == 0 ? middle : edge);
    }

    w.resize(1000, 640);
    EXPECT_EQ(w.size().w, 1000);
    EXPECT_EQ(w.size().h, 640);  // not brought back to 9:16 (which would be 1778 high)
    EXPECT_GE(resizes, 1);
    // Grown to the right past the display's edge: moved back onto it.
    EXPECT_GE(w.size().x, w.display().x);
    EXPECT_LE(w.size().x + 1000, w.display().x + w.display().w);
    // The stage keeps its design size, shown whole: 360 wide in the middle, bars beside it.
    EXPECT_DOUBLE_EQ(w.app.stage().stageHeight(), 1280);
    EXPECT_EQ(w.app.viewport(), (Rectangle{320, 0, 360, 640}));

    // On screen: the tiles where the stage is drawn, the stage's colour in the bars.
    w.app.requestRedraw();
    w.frame();
    EXPECT_EQ(w.pixel(500, 330), 0xff0000u);
    EXPECT_EQ(w.pixel(320 + 660 * 0.5, 330), 0x00ff00u);
    EXPECT_EQ(w.pixel(100, 330), w.app.stage().color() & 0xffffffu);
    EXPECT_EQ(w.pixel(900, 330), w.app.stage().color() & 0xffffffu);

    // A click lands on the tile under the pointer; one in a bar on neither.
    const double scale = 0.5, left = 320;
    w.click(left + 360 * scale, 660 * scale);
    EXPECT_EQ(taps[0], 1);
    EXPECT_EQ(taps[1], 0);
    w.click(left + 710 * scale, 660 * scale);
    EXPECT_EQ(taps[1], 1);
    w.click(left + 740 * scale, 660 * scale);  // just right of the stage, in the bar
    w.click(100, 330);
    EXPECT_EQ(taps[0], 1);
    EXPECT_EQ(taps[1], 1);

    // Narrower than the stage's shape: bars above and below.
    w.resize(180, 760);
    EXPECT_EQ(w.size().h, 760);
    EXPECT_EQ(w.app.viewport(), (Rectangle{0, 220, 180, 320}));
}

TEST(WindowResize, AWindowMadeLargerThanTheDisplayIsCutBackToIt) {
    Window w(360, 640);
    ASSERT_TRUE(w.ok) << SDL_GetError();
    const SDL_Rect d = w.display();
    // Through SDL, the largest size asked for the window stops at the display.
    w.resize(3000, 3000);
    EXPECT_LE(w.size().w, d.w);
    EXPECT_LE(w.size().h, d.h);
    // A window manager that lets a resize past the display through (or another program that
    // resizes the window): the window is made smaller again, keeping the player's width.
    SDL_SetWindowMaximumSize(w.app.window(), 5000, 5000);
    w.resize(900, 3000);
    EXPECT_EQ(w.size().w, 900);
    EXPECT_EQ(w.size().h, d.h);
    EXPECT_LE(w.app.nativeHeight(), d.h);
    EXPECT_GE(w.size().x, d.x);
    EXPECT_GE(w.size().y, d.y);
    EXPECT_LE(w.size().x + 900, d.x + d.w);
    // The stage still shows whole within it.
    const Rectangle v = w.app.viewport();
    EXPECT_LE(v.bottom(), w.app.nativeHeight() + 1e-9);
    EXPECT_LE(v.right(), w.app.nativeWidth() + 1e-9);
}

}  // namespace
