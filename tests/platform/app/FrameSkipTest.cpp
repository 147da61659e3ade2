// Which frames the loop draws: only those where something drawn changed, on the virtual clock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/app/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/LoopWake.h"
#include "platform/display/EnterFrameEvent.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/MovieClip.h"
#include "platform/display/RenderTexture.h"
#include "platform/support/TestFonts.h"
#include "platform/testing/Harness.h"
#include "platform/text/TextField.h"
#include "platform/tween/TweenEngine.h"

using namespace plat;
using plat::testing::Harness;

namespace {
SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// Frames drawn by `step(n)`.
std::uint64_t drawnOver(Harness& h, int frames) {
    const std::uint64_t before = h.app().framesDrawn();
    h.step(frames);
    return h.app().framesDrawn() - before;
}

// Draws a colour it keeps to itself: a change the display list is never told about.
struct Sneaky : Quad {
    Sneaky() : Quad(50, 50) {}
    std::uint32_t hidden = 0xff0000;
    void render(RenderSupport& s, double a) override {
        s.drawQuad(nullptr, {0, 0, 50, 50}, {}, QuadColors{hidden, hidden, hidden, hidden}, a);
    }
};
}  // namespace

TEST(FrameSkipTest, StillStageDrawsOnceMovingObjectEveryFrameRemovedChildOnceMore) {
    Harness h(Harness::Options{200, 200, 200});
    auto still = h.stage().addChild(std::make_shared<Quad>(50, 50, 0x3366ff));
    EXPECT_EQ(drawnOver(h, 1), 1u);
    EXPECT_EQ(drawnOver(h, 30), 0u);  // nothing changed: never again

    auto mover = h.stage().addChild(std::make_shared<Quad>(20, 20, 0xffffff));
    TweenEngine::main().to(mover.get(), 0.5, TweenVars{}.set("x", 150));
    EXPECT_EQ(drawnOver(h, 30), 30u);  // added, then moved every frame of the half second
    EXPECT_EQ(drawnOver(h, 10), 0u);   // the tween is over

    h.stage().removeChild(still.get());
    EXPECT_EQ(drawnOver(h, 10), 1u);  // once more without it
    EXPECT_EQ(h.pixel(10, 10) >> 8, 0u);

    // Setting what is already there, or changing what is off stage, draws nothing.
    mover->setX(mover->x());
    mover->setAlpha(1);
    still->setColor(0x00ff00);
    still->setX(5);
    EXPECT_EQ(drawnOver(h, 5), 0u);
    h.stage().addChild(still);
    EXPECT_EQ(drawnOver(h, 5), 1u);
    EXPECT_EQ(h.pixel(10, 10) >> 8, 0x00ff00u);
    EXPECT_EQ(h.app().staleSkips(), 0u);
}

TEST(FrameSkipTest, ClipsTextPixelsOverlayAndWindowEachDrawWhenTheyChange) {
    Harness h(Harness::Options{200, 200, 200});
    std::vector<TexturePtr> frames;
    for (std::uint32_t c : {0xff0000ffu, 0x00ff00ffu, 0x0000ffffu})
        frames.push_back(Texture::solid(20, 20, c));
    auto clip = h.stage().addChild(std::make_shared<MovieClip>(frames, 12));
    Juggler::main().add(clip.get());
    h.step();
    // 12 frames a second on a 60 Hz loop: a new picture every fifth frame.
    EXPECT_EQ(drawnOver(h, 60), 12u);
    clip->pause();
    EXPECT_EQ(drawnOver(h, 20), 0u);

    testsupport::registerGameFonts();
    auto text = h.stage().addChild(std::make_shared<TextField>(100, 30, "one", "Toonish", 20, 0xffffff));
    EXPECT_EQ(drawnOver(h, 3), 1u);
    text->setText("two");
    EXPECT_EQ(drawnOver(h, 3), 1u);
    text->setVAlign(VAlign::Top);
    EXPECT_EQ(drawnOver(h, 3), 1u);

    // Pixels drawn into a texture on stage, and the native layer, are changes too.
    auto target = RenderTexture::create(20, 20);
    h.stage().addChild(std::make_shared<Image>(target));
    h.step();
    Quad dot(5, 5, 0xffff00);
    target->draw(dot);
    EXPECT_EQ(drawnOver(h, 3), 1u);
    auto bitmap = h.app().nativeOverlay().add(Texture::solid(10, 10, 0xffffffff), 100, 100);
    EXPECT_EQ(drawnOver(h, 3), 1u);
    bitmap->setPosition(120, 120);
    EXPECT_EQ(drawnOver(h, 3), 1u);

    // The window shown again after being exposed or restored draws; minimised, nothing does.
    h.app().handleEvent(windowEvent(SDL_WINDOWEVENT_EXPOSED));
    EXPECT_EQ(drawnOver(h, 3), 1u);
    h.app().handleEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    clip->play();
    EXPECT_EQ(drawnOver(h, 30), 0u);
    h.app().handleEvent(windowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_EQ(drawnOver(h, 1), 1u);
    h.app().handleEvent(windowEvent(SDL_WINDOWEVENT_HIDDEN));
    EXPECT_EQ(drawnOver(h, 10), 0u);
    h.app().handleEvent(windowEvent(SDL_WINDOWEVENT_SHOWN));
    EXPECT_GE(drawnOver(h, 1), 1u);
    EXPECT_EQ(h.app().staleSkips(), 0u);
}

TEST(FrameSkipTest, TheSkippedFrameCheckCatchesAChangeNobodyReported) {
    Clock::main().reset();
    AppOptions o;
    o.headless = true;
    o.width = o.height = 100;
    o.virtualClock = true;
    o.checkSkippedFrames = true;
    Application app;
    ASSERT_TRUE(app.init(o));
    auto sneaky = app.stage().addChild(std::make_shared<Sneaky>());
    EXPECT_TRUE(app.frame(16));
    EXPECT_FALSE(app.frame(16));
    EXPECT_EQ(app.staleSkips(), 0u);
    sneaky->hidden = 0x00ff00;
    EXPECT_FALSE(app.frame(16));  // skipped, but the check draws it and sees the difference
    EXPECT_EQ(app.staleSkips(), 1u);
    sneaky->setRequiresRedraw();
    EXPECT_TRUE(app.frame(16));
    app.shutdown();
}

TEST(FrameSkipTest, TheLoopSleepsUntilTheNextTimerAndKeepsItExact) {
    Harness h(Harness::Options{100, 100, 100});
    h.step();
    EXPECT_TRUE(std::isinf(h.app().idleMs()));  // nothing pending: wait for input

    CallId timer = Clock::main().callLater(250, [] {});
    EXPECT_NEAR(h.app().idleMs(), 250, 1e-9);
    Clock::main().cancel(timer);

    auto q = h.stage().addChild(std::make_shared<Quad>(10, 10));
    EXPECT_EQ(h.app().idleMs(), 0);  // a frame to draw
    h.step();
    TweenEngine::main().to(q.get(), 0.1, TweenVars{}.set("alpha", 0.5));
    EXPECT_EQ(h.app().idleMs(), 0);  // a tween runs
    h.step(10);
    EXPECT_TRUE(std::isinf(h.app().idleMs()));

    q->addEventListener(EnterFrameEvent::ENTER_FRAME, ListenerKey::named(&h, "frame"), [](Event&) {});
    EXPECT_EQ(h.app().idleMs(), 0);  // someone hears every frame
    q->removeAllListeners();

    std::vector<TexturePtr> frames{Texture::solid(4, 4, 0xffffffff), Texture::solid(4, 4, 0x000000ff)};
    auto clip = std::make_shared<MovieClip>(frames, 10);
    Juggler::main().add(clip.get());
    EXPECT_EQ(h.app().idleMs(), 0);
    clip->pause();
    EXPECT_TRUE(std::isinf(h.app().idleMs()));  // a paused clip does not keep the loop awake
    Juggler::main().remove(clip.get());
}

TEST(FrameSkipTest, RealTimeLoopSleepsBetweenTimersAndWakesForOtherThreads) {
    Clock::main().reset();
    AppOptions o;
    o.headless = true;
    o.width = o.height = 64;
    Application app;
    ASSERT_TRUE(app.init(o));
    app.stage().addChild(std::make_shared<Quad>(10, 10));
    double firedAt = -1;
    Clock::main().callLater(300, [&] {
        firedAt = Clock::main().now();
        app.exit();
    });
    const std::uint64_t framesBefore = Clock::main().frameCount();
    app.run();
    // A timer 300 ms ahead fires on time, seeing its own due time, after a handful of frames
    // (a busy loop would have run about 18).
    EXPECT_DOUBLE_EQ(firedAt, 300);
    EXPECT_LE(Clock::main().frameCount() - framesBefore, 6u);

    // Nothing pending: the loop sleeps until another thread wakes it.
    app.shutdown();
    ASSERT_TRUE(app.init(o));
    std::atomic<bool> flag{false};
    Clock::main().addFrameHandler(
        [&](double) {
            if (flag) app.exit();
        },
        nullptr, nullptr, [] { return false; });
    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        flag = true;
        wakeFrameLoop();
    });
    const std::uint64_t idleBefore = Clock::main().frameCount();
    app.run();
    other.join();
    EXPECT_LE(Clock::main().frameCount() - idleBefore, 3u);
    app.shutdown();
}
