// Frames drawn in part: only where quads changed, and never leaving stale pixels (each frame
// here is compared with a full drawing; the test harness does the same for every frame drawn
// in part in every test).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/app/Application.h"
#include "platform/core/Clock.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Texture.h"
#include "platform/tween/TweenEngine.h"

using namespace plat;

namespace {
// A picture whose every pixel differs from its neighbours, so a misplaced or rescaled blit shows.
TexturePtr pattern(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = Uint8(x * 7 + y), p[1] = Uint8(y * 5 + x * 3), p[2] = Uint8((x ^ y) * 11), p[3] = 255;
        }
    return Texture::fromPage(std::make_shared<TexturePage>(s, "pattern"));
}

// A headless application on the virtual clock, one native pixel per stage unit, with no checks of
// its own (so what the renderer last drew is the loop's frame).
struct PartialApp : ::testing::Test {
    Application app;
    void SetUp() override {
        Clock::main().reset();
        AppOptions o;
        o.headless = true;
        o.width = o.height = o.designWidth = 300;
        o.virtualClock = true;
        ASSERT_TRUE(app.init(o));
        ASSERT_TRUE(app.renderer().retained());
    }
    void TearDown() override {
        app.shutdown();
        TweenEngine::main().killAll();
        Clock::main().reset();
    }
    // Draws a frame, then checks it against the whole picture drawn afresh.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            app.frame(16);
            if (app.renderer().redrawn().full) continue;
            const FrameDiff::Result drawn = app.renderer().redrawn();
            SDL_Surface* part = app.captureFrame();
            app.renderFrame(true);
            SDL_Surface* whole = app.captureFrame();
            ASSERT_TRUE(part && whole);
            int firstX = -1, firstY = -1, count = 0;
            for (int y = 0; y < part->h; ++y)
                for (int x = 0; x < part->w; ++x)
                    if (std::memcmp(static_cast<Uint8*>(part->pixels) + y * part->pitch + x * 4,
                                    static_cast<Uint8*>(whole->pixels) + y * whole->pitch + x * 4, 4) != 0) {
                        if (count++ == 0) firstX = x, firstY = y;
                    }
            EXPECT_EQ(count, 0) << "stale pixels after frame " << Clock::main().frameCount() << ", the first at "
                                << firstX << "," << firstY;
            SDL_FreeSurface(part);
            SDL_FreeSurface(whole);
            last = drawn;
        }
    }
    std::uint32_t rgbAt(int x, int y) {
        SDL_Surface* s = app.captureFrame();
        const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        const std::uint32_t rgb = (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
        SDL_FreeSurface(s);
        return rgb;
    }
    long long redrawnArea() const {
        long long a = 0;
        for (const SDL_Rect& r : last.rects) a += static_cast<long long>(r.w) * r.h;
        return a;
    }
    bool redrawnCovers(const SDL_Rect& area) const {
        for (const SDL_Rect& c : last.rects)
            if (area.x >= c.x && area.y >= c.y && area.x + area.w <= c.x + c.w && area.y + area.h <= c.y + c.h)
                return true;
        return false;
    }
    FrameDiff::Result last;  // the last frame drawn in part
};
}  // namespace

TEST_F(PartialApp, AMovingObjectRedrawsItsOldAndNewPlaceOnly) {
    app.stage().addChild(std::make_shared<Image>(pattern(300, 300)));
    auto mover = app.stage().addChild(std::make_shared<Quad>(20, 20, 0xff00ff));
    mover->setPosition(10, 10);
    step();
    EXPECT_TRUE(app.renderer().redrawn().full);  // the first frame draws everything

    // Whole pixels, then in between them.
    for (double x : {12.0, 30.0, 31.5, 47.25}) {
        SCOPED_TRACE(x);
        mover->setX(x);
        last = {};
        step();
        EXPECT_FALSE(last.rects.empty());
        EXPECT_LT(redrawnArea(), 3000);
    }
    EXPECT_EQ(rgbAt(57, 20), 0xff00ffu);

    // Gone: its last place is drawn again from what lies under it.
    const SDL_Rect was{47, 10, 20, 20};
    app.stage().removeChild(mover.get());
    step();
    EXPECT_TRUE(redrawnCovers(was));
    EXPECT_NE(rgbAt(57, 20), 0xff00ffu);
}

TEST_F(PartialApp, StretchedPicturesFlatQuadsOffThePixelGridAndOverlapsStayExact) {
    app.stage().addChild(std::make_shared<Image>(pattern(300, 300)));
    auto stretched = app.stage().addChild(std::make_shared<Image>(pattern(40, 40)));
    stretched->setPosition(100, 100);
    stretched->setScale(2.5);  // about 100 x 100 on screen from 40 x 40 texels
    auto a = app.stage().addChild(std::make_shared<Quad>(30, 30, 0xff0000));
    auto b = app.stage().addChild(std::make_shared<Quad>(30, 30, 0x0000ff));
    a->setPosition(20, 200);
    b->setPosition(35, 215);
    auto dot = app.stage().addChild(std::make_shared<Quad>(4, 4, 0xffffff));
    dot->setPosition(150, 150);
    step();

    dot->setX(152);
    step();
    EXPECT_LT(redrawnArea(), 200);  // the stretched picture is drawn from a copy at its size
    // Two overlapping quads swap places in the drawing order: the other one is now on top.
    app.stage().setChildIndex(a.get(), app.stage().numChildren() - 1);
    step();
    EXPECT_TRUE(redrawnCovers(SDL_Rect{35, 215, 15, 15}));
    EXPECT_EQ(rgbAt(40, 220), 0xff0000u);
    // Tweens across the stretched picture and a flat quad moving by fractions of a pixel.
    TweenEngine::main().to(dot.get(), 0.5, TweenVars{}.set("x", 230.3).set("y", 120.7));
    TweenEngine::main().to(b.get(), 0.5, TweenVars{}.set("x", 51.37).set("alpha", 0.5));
    TweenEngine::main().to(stretched.get(), 0.5, TweenVars{}.set("scaleX", 1.7));
    step(35);
    EXPECT_EQ(rgbAt(231, 121), 0xffffffu);
}

TEST_F(PartialApp, TranslucentPicturesAndOpaqueFlatQuadsBlendAsTheyShouldAndStayExact) {
    app.stage().addChild(std::make_shared<Image>(pattern(300, 300)));
    auto floor = app.stage().addChild(std::make_shared<Quad>(120, 120, 0x3366cc));
    floor->setPosition(150, 20);
    auto veil = app.stage().addChild(std::make_shared<Image>(Texture::solid(200, 200, 0xff000080)));
    veil->setAlpha(0.3);
    veil->setScale(1.3);  // drawn from a copy at its size, faded as it is blitted
    auto mover = app.stage().addChild(std::make_shared<Quad>(10, 10, 0x00ff00));
    step();
    // Red at a half of 0.3 over the flat blue: 15 % red.
    const std::uint32_t under = 0x3366cc, seen = rgbAt(200, 60);
    auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
    EXPECT_TRUE(near(int(seen >> 16), int(255 * 0.15 + ((under >> 16) & 0xff) * 0.85)));
    EXPECT_TRUE(near(int(seen & 0xff), int((under & 0xff) * 0.85)));
    EXPECT_EQ(rgbAt(265, 30), under);  // the flat quad outside the veil, exactly its colour
    // Moving under the veil, the veil fading: every partial frame matches a full drawing.
    TweenEngine::main().to(mover.get(), 0.5, TweenVars{}.set("x", 180.5).set("y", 80.25));
    TweenEngine::main().to(veil.get(), 0.5, TweenVars{}.set("alpha", 0.8));
    step(35);
    EXPECT_EQ(rgbAt(185, 84), 0x00ff00u);
}

TEST(PageFormatTest, PagesKeepTheChosenChannelOrderAndReadBackAsRGBA) {
    TexturePage::setPixelFormat(SDL_PIXELFORMAT_ARGB8888);
    TexturePtr t = Texture::solid(4, 4, 0x11223344);
    EXPECT_EQ(t->page()->surface()->format->format, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_EQ(t->page()->pixelRGBA(1, 2), 0x11223344u);
    SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_RGBA32);
    auto* p = static_cast<Uint8*>(rgba->pixels);
    p[0] = 0xaa, p[1] = 0xbb, p[2] = 0xcc, p[3] = 0xdd;
    TexturePage converted(rgba, "converted");
    EXPECT_EQ(converted.surface()->format->format, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_EQ(converted.pixelRGBA(0, 0), 0xaabbccddu);
    TexturePage::setPixelFormat(SDL_PIXELFORMAT_RGBA32);
}

TEST(PartialRedrawTest, TheCheckCatchesPixelsAPartialFrameLeftStale) {
    Clock::main().reset();
    AppOptions o;
    o.headless = true;
    o.width = o.height = 100;
    o.designWidth = 100;
    o.virtualClock = true;
    o.checkSkippedFrames = true;
    Application app;
    ASSERT_TRUE(app.init(o));
    TexturePtr picture = Texture::solid(20, 20, 0x00ff00ff);
    app.stage().addChild(std::make_shared<Image>(picture));
    auto mover = app.stage().addChild(std::make_shared<Quad>(10, 10, 0xffffff));
    mover->setPosition(60, 60);
    EXPECT_TRUE(app.frame(16));
    // Pixels rewritten where a quad was already drawn from, against the page's contract (the
    // version stays): the next partial frame does not know, a full drawing does.
    SDL_FillRect(picture->page()->surface(), nullptr, 0xffffffff);
    picture->page()->updatePixels(0, 0, 20, 20);
    mover->setX(70);
    EXPECT_TRUE(app.frame(16));
    EXPECT_EQ(app.staleSkips(), 1u);
    app.shutdown();
}
