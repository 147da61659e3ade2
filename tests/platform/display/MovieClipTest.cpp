#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Clock.h"
#include "platform/display/Juggler.h"
#include "platform/display/MovieClip.h"
#include "platform/tween/TweenEngine.h"

using namespace plat;

namespace {
struct MovieClipTest : ::testing::Test {
    void SetUp() override {
        Clock::main().reset();
        TweenEngine::main().killAll();
        Juggler::main().purge();
        for (int i = 0; i < 4; ++i) frames.push_back(Texture::solid(10 + i, 10, 0xffffffff));
    }
    void TearDown() override {
        TweenEngine::main().killAll();
        Juggler::main().purge();
    }
    std::shared_ptr<MovieClip> clip(double fps) {
        auto c = std::make_shared<MovieClip>(frames, fps);
        c->addEventListener(MovieClip::COMPLETE, ListenerKey::named(this, "complete"), [this](Event&) {
            ++completes;
            completeTimes.push_back(Clock::main().now());
        });
        return c;
    }
    // Advances in 60 Hz frames.
    void frames60(int n) {
        for (int i = 0; i < n; ++i) Clock::main().advance(1000.0 / 60);
    }
    std::vector<TexturePtr> frames;
    int completes = 0;
    std::vector<double> completeTimes;
};
}  // namespace

TEST_F(MovieClipTest, StepsAtItsRateOnlyWhileOnTheJuggler) {
    auto c = clip(10);  // 100 ms a frame
    c->setLoop(false);
    Clock::main().advance(250);
    EXPECT_EQ(c->currentFrame(), 0) << "not on the juggler: it must not move";
    Juggler::main().add(c.get());
    Clock::main().advance(99);
    EXPECT_EQ(c->currentFrame(), 0);
    Clock::main().advance(1);
    EXPECT_EQ(c->currentFrame(), 1);
    EXPECT_EQ(c->texture(), frames[1]);
    Clock::main().advance(150);
    EXPECT_EQ(c->currentFrame(), 2);
    // Size stays that of the first frame.
    EXPECT_DOUBLE_EQ(c->width(), 10);
    Juggler::main().remove(c.get());
    Clock::main().advance(500);
    EXPECT_EQ(c->currentFrame(), 2);
}

TEST_F(MovieClipTest, OneShotClipCompletesOnceAfterItsLastFrameAndStaysThere) {
    auto c = clip(40);  // 4 frames: 100 ms
    c->setLoop(false);
    Juggler::main().add(c.get());
    frames60(5);  // 83 ms: on the last frame, not yet done
    EXPECT_EQ(c->currentFrame(), 3);
    EXPECT_EQ(completes, 0);
    frames60(1);  // 100 ms
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(c->isPlaying());
    EXPECT_TRUE(c->isComplete());
    frames60(30);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(c->currentFrame(), 3);
    // Playing again after the end starts over.
    c->play();
    EXPECT_EQ(c->currentFrame(), 0);
    frames60(6);
    EXPECT_EQ(completes, 2);
}

TEST_F(MovieClipTest, LoopingClipWrapsAndReportsEveryRun) {
    auto c = clip(20);  // 200 ms a run
    Juggler::main().add(c.get());
    for (int i = 0; i < 13; ++i) Clock::main().advance(50);  // 650 ms
    EXPECT_EQ(completes, 3);
    EXPECT_EQ(c->currentFrame(), 1);
    EXPECT_TRUE(c->isPlaying());
    ASSERT_EQ(completeTimes.size(), 3u);
    EXPECT_DOUBLE_EQ(completeTimes[0], 200);
    EXPECT_DOUBLE_EQ(completeTimes[2], 600);
}

TEST_F(MovieClipTest, StopPauseAndSettingTheFrame) {
    auto c = clip(10);
    Juggler::main().add(c.get());
    Clock::main().advance(250);
    c->pause();
    Clock::main().advance(300);
    EXPECT_EQ(c->currentFrame(), 2);
    c->stop();
    EXPECT_EQ(c->currentFrame(), 0);
    c->setCurrentFrame(99);  // clamped
    EXPECT_EQ(c->currentFrame(), 3);
    c->setCurrentFrame(1);
    c->play();
    Clock::main().advance(100);  // a full frame from the start of frame 1
    EXPECT_EQ(c->currentFrame(), 2);
    // A new rate keeps the frame shown.
    c->setFps(1);
    EXPECT_EQ(c->currentFrame(), 2);
    Clock::main().advance(999);
    EXPECT_EQ(c->currentFrame(), 2);
    Clock::main().advance(1);
    EXPECT_EQ(c->currentFrame(), 3);
}

TEST_F(MovieClipTest, TweenDrivenFrameIsNotAlsoAdvancedByTheJuggler) {
    auto c = clip(60);  // the juggler alone would run a frame per 60 Hz step
    Juggler::main().add(c.get());
    TweenVars v;
    v.set("currentFrame", 3);
    v.ease = [](double t) { return t; };
    TweenEngine::main().to(c.get(), 1.0, v);  // 3 frames in a second
    Clock::main().advance(500);
    EXPECT_EQ(c->currentFrame(), 1);  // 1.5 cut to 1
    Clock::main().advance(200);
    EXPECT_EQ(c->currentFrame(), 2);
    Clock::main().advance(300);
    EXPECT_EQ(c->currentFrame(), 3);
    EXPECT_EQ(completes, 0);
    // Once the tween is over, the juggler drives it again.
    Clock::main().advance(1000.0 / 60 + 0.001);
    EXPECT_EQ(c->currentFrame(), 0);
    EXPECT_EQ(completes, 1);
}

TEST_F(MovieClipTest, FramePlugInTweensWholeFrames) {
    auto c = clip(12);
    TweenVars v;
    v.frame = 3;
    v.ease = [](double t) { return t; };
    TweenEngine::main().to(c.get(), 0.3, v);
    Clock::main().advance(150);
    EXPECT_EQ(c->currentFrame(), 2);  // 1.5 rounded by the plug-in
    Clock::main().advance(150);
    EXPECT_EQ(c->currentFrame(), 3);
}

TEST_F(MovieClipTest, CompleteHandlerMayTakeClipsOffTheJuggler) {
    auto a = clip(40), b = clip(40);
    a->setLoop(false);
    b->setLoop(false);
    Juggler::main().add(a.get());
    Juggler::main().add(b.get());
    // The first to finish takes the second off before its turn, and itself off too.
    a->addEventListener(MovieClip::COMPLETE, ListenerKey::named(this, "off"), [&](Event&) {
        Juggler::main().remove(b.get());
        Juggler::main().remove(a.get());
    });
    Clock::main().advance(100);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(b->currentFrame(), 0);
    EXPECT_EQ(Juggler::main().size(), 0u);
    // A clip that goes away is dropped without being touched.
    auto gone = clip(40);
    Juggler::main().add(gone.get());
    gone.reset();
    Clock::main().advance(100);
    EXPECT_EQ(Juggler::main().size(), 0u);
}
