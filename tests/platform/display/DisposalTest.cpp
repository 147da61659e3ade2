#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Timer.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Juggler.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Quad.h"
#include "platform/tween/TweenEngine.h"

using namespace plat;

namespace {

struct DisposalTest : ::testing::Test {
    void SetUp() override {
        Clock::main().reset();
        TweenEngine::main().killAll();
        Juggler::main().purge();
    }
    void TearDown() override {
        TweenEngine::main().killAll();
        Juggler::main().purge();
        Clock::main().reset();
    }

    std::shared_ptr<MovieClip> clip() {
        std::vector<TexturePtr> frames;
        for (int i = 0; i < 4; ++i) frames.push_back(Texture::solid(8, 8, 0xffffffff));
        return std::make_shared<MovieClip>(std::move(frames), 10);
    }

    // Sets every kind of work the platform runs going on `o`, each writing to `calls` when it
    // runs; all of it would run within the next two seconds.
    void keepBusy(DisplayObject& o, const std::string& name) {
        TweenVars move;
        move.set("x", 100);
        move.onUpdate = [this, name] { calls.push_back(name + " tween"); };
        TweenEngine::main().to(&o, 1, std::move(move));
        TweenEngine::main().delayedCall(
            0.5, [this, name] { calls.push_back(name + " owned call"); }, &o);
        // Aimed at it only through its life: another object owns the call.
        Clock::main().callLater(
            500, [this, name] { calls.push_back(name + " guarded call"); }, &calls, &o);
        Clock::main().addFrameHandler([this, name](double) { calls.push_back(name + " frame"); }, nullptr,
                                      &o);
        auto timer = std::make_shared<Timer>(300);
        timer->setOwner(&o);
        timer->addEventListener(TimerEvent::TIMER, ListenerKey::named(this, name),
                                [this, name](Event&) { calls.push_back(name + " timer"); });
        timer->start();
        timers.push_back(timer);
    }

    std::vector<std::string> calls;
    std::vector<std::shared_ptr<Timer>> timers;
};

}  // namespace

TEST_F(DisposalTest, DisposingAContainerEndsEverythingAimedAtItsWholeSubtree) {
    auto root = std::make_shared<Sprite>();
    auto child = root->addChild(std::make_shared<Sprite>());
    auto grandchild = child->addChild(std::make_shared<Quad>(10, 10, 0xff0000));
    auto grandclip = child->addChild(clip());
    grandclip->setLoop(true);
    int clipCompletes = 0;
    grandclip->addEventListener(MovieClip::COMPLETE, ListenerKey::named(this, "clip"),
                                [&](Event&) { ++clipCompletes; });
    Juggler::main().add(grandclip.get());
    keepBusy(*grandchild, "grandchild");
    keepBusy(*grandclip, "clip");
    keepBusy(*child, "child");

    // It all runs while the tree lives.
    Clock::main().advance(100);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(grandclip->currentFrame(), 1);

    calls.clear();
    root->dispose();
    for (const auto& t : timers) EXPECT_FALSE(t->running());
    EXPECT_FALSE(Juggler::main().contains(grandclip.get()));
    EXPECT_EQ(TweenEngine::main().activeCount(), 0u);
    const double grandX = grandchild->x();
    for (int frame = 0; frame < 120; ++frame) Clock::main().advance(1000.0 / 60);
    EXPECT_EQ(calls, std::vector<std::string>{});
    EXPECT_EQ(grandclip->currentFrame(), 1);
    EXPECT_EQ(clipCompletes, 0);
    EXPECT_DOUBLE_EQ(grandchild->x(), grandX);
    EXPECT_EQ(Clock::main().pendingCount(), 0u) << "no call is left waiting on the disposed tree";
}

TEST_F(DisposalTest, RemovingWithDisposeEndsTheSubtreeAndSparesTheRest) {
    auto root = std::make_shared<Sprite>();
    auto leaving = root->addChild(std::make_shared<Sprite>());
    auto leavingChild = leaving->addChild(std::make_shared<Quad>(10, 10, 0));
    auto staying = root->addChild(std::make_shared<Quad>(10, 10, 0));
    keepBusy(*leavingChild, "leaving");
    keepBusy(*staying, "staying");

    leaving->removeFromParent(true);
    Clock::main().advance(600);
    ASSERT_FALSE(calls.empty());
    for (const auto& c : calls) EXPECT_EQ(c.rfind("staying", 0), 0u) << c;
    EXPECT_FALSE(timers[0]->running());
    EXPECT_TRUE(timers[1]->running());
}

TEST_F(DisposalTest, KillTweensOfStillEndsTweensMidLifeWithoutTouchingTheRest) {
    auto q = std::make_shared<Quad>(10, 10, 0);
    keepBusy(*q, "q");
    TweenEngine::main().killTweensOf(q.get());
    Clock::main().advance(600);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "q tween"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "q owned call"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "q timer"), 2);
    EXPECT_FALSE(q->isDisposed());
}

TEST_F(DisposalTest, AnOwnedTimerKeepsItsPhaseAndEndsWithItsOwnersDestruction) {
    auto timer = std::make_shared<Timer>(1000);
    int ticks = 0;
    timer->addEventListener(TimerEvent::TIMER, ListenerKey::named(this, "t"), [&](Event&) { ++ticks; });
    timer->start();
    Clock::main().advance(600);
    {
        auto owner = std::make_shared<Quad>(1, 1, 0);
        timer->setOwner(owner.get());
        Clock::main().advance(400);
        EXPECT_EQ(ticks, 1) << "taking an owner keeps the tick on its way at its time";
    }
    Clock::main().advance(3000);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(timer->running());
}
