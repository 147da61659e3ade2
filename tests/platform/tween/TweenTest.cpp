#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/core/Clock.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/tween/TweenEngine.h"

using namespace plat;

namespace {

struct TweenTest : ::testing::Test {
    void SetUp() override {
        Clock::main().reset();
        TweenEngine::main().killAll();
    }
    void TearDown() override { TweenEngine::main().killAll(); }
    void step(double ms, int frames = 1) {
        for (int i = 0; i < frames; ++i) Clock::main().advance(ms);
    }
    TweenEngine& tweens = TweenEngine::main();
};

struct EaseCase {
    const char* name;
    double (*fn)(double);
    double mid;  // value at t = 0.5
};

TEST(Ease, EndPointsAndMidpoints) {
    const EaseCase cases[] = {
        {"linear", ease::linear, 0.5},
        {"quadIn", ease::quadIn, 0.25},
        {"quadOut", ease::quadOut, 0.75},
        {"quadInOut", ease::quadInOut, 0.5},
        {"expoIn", ease::expoIn, 0.03125},
        {"expoOut", ease::expoOut, 0.96875},
        {"expoInOut", ease::expoInOut, 0.5},
        {"elasticOut", ease::elasticOut, 1.015625},
        {"elasticIn", ease::elasticIn, -0.015625},
        {"bounceOut", ease::bounceOut, 0.765625},
        {"backIn", ease::backIn, -0.0876975},
        {"backOut", ease::backOut, 1.0876975},
        {"backInOut", ease::backInOut, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.fn(0), 0, 1e-9);
        EXPECT_NEAR(c.fn(1), 1, 1e-9);
        EXPECT_NEAR(c.fn(0.5), c.mid, 1e-6);
    }
}

TEST_F(TweenTest, DefaultEaseIsQuadOutWithDelayAndCallbacks) {
    auto s = std::make_shared<Sprite>();
    std::vector<std::string> calls;
    TweenVars v;
    v.set("x", 100);
    v.delay = 0.5;
    v.onStart = [&] { calls.push_back("start"); };
    v.onComplete = [&] { calls.push_back("complete"); };
    tweens.to(s.get(), 1.0, v);
    step(250);
    EXPECT_DOUBLE_EQ(s->x(), 0);
    EXPECT_TRUE(calls.empty());
    step(750);  // half-way through
    EXPECT_NEAR(s->x(), 75, 1e-9);
    EXPECT_EQ(calls, std::vector<std::string>{"start"});
    step(500);
    EXPECT_DOUBLE_EQ(s->x(), 100);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "complete"}));
    EXPECT_FALSE(tweens.isTweening(s.get()));
}

TEST_F(TweenTest, ZeroDurationCompletesAtOnce) {
    auto s = std::make_shared<Sprite>();
    bool done = false;
    TweenVars v;
    v.set("alpha", 0.25).set("y", -3);
    v.onComplete = [&] { done = true; };
    tweens.to(s.get(), 0, v);
    EXPECT_TRUE(done);
    EXPECT_DOUBLE_EQ(s->alpha(), 0.25);
    EXPECT_DOUBLE_EQ(s->y(), -3);
}

TEST_F(TweenTest, ZeroDurationTweenEndedByItsOwnUpdateDoesNotComplete) {
    auto s = std::make_shared<Sprite>();
    bool done = false;
    TweenVars v;
    v.set("x", 5);
    v.onUpdate = [&] { s->dispose(); };
    v.onComplete = [&] { done = true; };
    tweens.to(s.get(), 0, v);
    EXPECT_DOUBLE_EQ(s->x(), 5);
    EXPECT_FALSE(done);
}

TEST_F(TweenTest, KillByTargetWithAndWithoutCompleting) {
    auto a = std::make_shared<Sprite>(), b = std::make_shared<Sprite>();
    int completes = 0;
    TweenVars v;
    v.set("x", 10);
    v.onComplete = [&] { ++completes; };
    tweens.to(a.get(), 1, v);
    tweens.to(b.get(), 1, v);
    step(100);
    tweens.killTweensOf(a.get());
    tweens.killTweensOf(b.get(), true);
    EXPECT_EQ(completes, 1);
    EXPECT_DOUBLE_EQ(b->x(), 10);
    double frozen = a->x();
    step(1000);
    EXPECT_DOUBLE_EQ(a->x(), frozen);
}

TEST_F(TweenTest, DisposedOrDestroyedTargetIsNeverTouched) {
    auto s = std::make_shared<Sprite>();
    bool completed = false;
    TweenVars v;
    v.set("x", 10);
    v.onComplete = [&] { completed = true; };
    tweens.to(s.get(), 1, v);
    s->dispose();
    step(2000);
    EXPECT_FALSE(completed);
    EXPECT_DOUBLE_EQ(s->x(), 0);

    auto gone = std::make_shared<Sprite>();
    tweens.to(gone.get(), 1, v);
    gone.reset();  // freed without dispose
    step(2000);
    EXPECT_FALSE(completed);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, RepeatYoyoAndFromTween) {
    auto s = std::make_shared<Sprite>();
    TweenVars v;
    v.set("x", 100);
    v.ease = ease::linear;
    v.repeat = 1;
    v.yoyo = true;
    tweens.to(s.get(), 1, v);
    step(500);
    EXPECT_NEAR(s->x(), 50, 1e-9);
    step(750);  // 0.25 into the reversed cycle
    EXPECT_NEAR(s->x(), 75, 1e-9);
    step(1000);
    EXPECT_NEAR(s->x(), 0, 1e-9);
    EXPECT_FALSE(tweens.isTweening(s.get()));

    auto f = std::make_shared<Sprite>();
    f->setY(300);
    TweenVars fv;
    fv.set("y", 0).set("alpha", 0);
    fv.ease = ease::linear;
    tweens.from(f.get(), 1, fv);
    EXPECT_DOUBLE_EQ(f->y(), 0);  // set at once
    EXPECT_DOUBLE_EQ(f->alpha(), 0);
    step(500);
    EXPECT_NEAR(f->y(), 150, 1e-9);
    step(500);
    EXPECT_DOUBLE_EQ(f->y(), 300);
    EXPECT_DOUBLE_EQ(f->alpha(), 1);
}

TEST_F(TweenTest, OverwriteAutoTakesSharedPropertiesOnly) {
    auto s = std::make_shared<Sprite>();
    TweenVars first;
    first.set("x", 100).set("y", 100);
    first.ease = ease::linear;
    tweens.to(s.get(), 1, first);
    step(500);
    TweenVars second;
    second.set("x", 0);
    second.ease = ease::linear;
    second.overwrite = Overwrite::Auto;
    tweens.to(s.get(), 0.5, second);
    step(500);
    EXPECT_NEAR(s->x(), 0, 1e-9);    // the second tween owns x
    EXPECT_NEAR(s->y(), 100, 1e-9);  // the first still ran y to its end
    // Without overwrite both run, the later one applied last.
    TweenVars a, b;
    a.set("x", 100);
    b.set("x", -100);
    tweens.to(s.get(), 1, a);
    tweens.to(s.get(), 1, b);
    EXPECT_EQ(tweens.tweensOf(s.get()).size(), 2u);
}

TEST_F(TweenTest, PlugInsShortRotationTintFramesPhysics) {
    auto s = std::make_shared<Sprite>();
    s->setRotation(3.0);
    TweenVars r;
    r.shortRotation = -3.0;  // the short way crosses pi
    r.ease = ease::linear;
    tweens.to(s.get(), 1, r);
    step(500);
    EXPECT_NEAR(std::abs(s->rotation()), std::numbers::pi, 1e-6);
    step(500);
    EXPECT_NEAR(s->rotation(), -3.0, 1e-9);

    // Physics: x = vx t, y = vy t + a t^2 / 2
    auto star = std::make_shared<Sprite>();
    star->setPosition(10, 20);
    TweenVars p;
    p.physics = PhysicsMotion{100, -600, 0, 1200, 0};
    tweens.to(star.get(), 3, p);
    step(1000);
    EXPECT_NEAR(star->x(), 110, 1e-9);
    EXPECT_NEAR(star->y(), 20 - 600 + 600, 1e-9);
    step(2000);
    EXPECT_NEAR(star->y(), 20 - 1800 + 5400, 1e-9);

    // Colour and frame tracks through a custom tweenable.
    struct Clip : Tweenable {
        double frame = 0, color = 0xff0000;
        bool getTweenValue(std::string_view p, double& out) const override {
            if (p == "currentFrame")
                out = frame;
            else if (p == "color")
                out = color;
            else
                return false;
            return true;
        }
        bool setTweenValue(std::string_view p, double v) override {
            if (p == "currentFrame")
                frame = v;
            else if (p == "color")
                color = v;
            else
                return false;
            return true;
        }
    } clip;
    TweenVars c;
    c.frame = 9;
    c.tint = 0x0000ff;
    c.ease = ease::linear;
    tweens.to(&clip, 1, c);
    step(500);
    EXPECT_EQ(clip.frame, std::round(4.5));
    EXPECT_EQ(static_cast<unsigned>(clip.color), 0x800080u);
    tweens.killTweensOf(&clip);
}

TEST_F(TweenTest, DelayedCallsCancelByOwner) {
    int a = 0, b = 0, owner1 = 0, owner2 = 0;
    tweens.delayedCall(
        0.3, [&] { ++a; }, &owner1);
    tweens.delayedCall(
        0.3, [&] { ++b; }, &owner2);
    tweens.killDelayedCallsTo(&owner1);
    step(300);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

}  // namespace

// A tween's callback may hold the last reference to a display object, whose teardown kills the
// tweens aimed at it and at its children while every tween is being dropped.
TEST_F(TweenTest, KillAllSurvivesCallbacksThatReleaseTweenedObjects) {
    auto held = std::make_shared<Sprite>();
    auto child = held->addChild(std::make_shared<Sprite>());
    TweenVars onChild;
    onChild.set("alpha", 0);
    tweens.to(child.get(), 1, std::move(onChild));
    TweenVars holding;
    holding.set("x", 10);
    holding.onComplete = [held] { held->setX(0); };
    tweens.to(held.get(), 1, std::move(holding));
    std::weak_ptr<Sprite> weak = held;
    held.reset();
    child.reset();
    tweens.killAll();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(tweens.activeCount(), 0u);
}
