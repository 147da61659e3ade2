#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Timer.h"

using namespace plat;

namespace {

struct ClockTest : ::testing::Test {
    void SetUp() override { Clock::main().reset(); }
    void TearDown() override { Clock::main().reset(); }
    Clock& clock = Clock::main();
};

// Records the clock time of every tick of a timer.
struct TickLog {
    std::vector<double> times;
    void onTick(TimerEvent&) { times.push_back(Clock::main().now()); }
};

TEST_F(ClockTest, StopKeepsCountAndRestartWaitsAFullDelay) {
    Timer t(1000);
    TickLog log;
    t.addEventListener(TimerEvent::TIMER, &log, &TickLog::onTick);
    t.start();
    clock.advance(1500);
    t.stop();
    clock.advance(700);  // now 2200
    EXPECT_EQ(t.currentCount(), 1);
    t.start();
    t.start();  // already running: no new phase
    clock.advance(999);
    EXPECT_EQ(log.times.size(), 1u);
    clock.advance(1);
    ASSERT_EQ(log.times.size(), 2u);
    EXPECT_DOUBLE_EQ(log.times[1], 3200);
    t.reset();
    EXPECT_EQ(t.currentCount(), 0);
    EXPECT_FALSE(t.running());
}

TEST_F(ClockTest, DelayChangeRestartsThePhase) {
    Timer t(1000);
    TickLog log;
    t.addEventListener(TimerEvent::TIMER, &log, &TickLog::onTick);
    t.start();
    clock.advance(500);
    t.setDelay(500);
    clock.advance(400);
    EXPECT_TRUE(log.times.empty());
    clock.advance(100);
    ASSERT_EQ(log.times.size(), 1u);
    EXPECT_DOUBLE_EQ(log.times[0], 1000);
}

TEST_F(ClockTest, LongJumpFiresEveryTickInOrderAtItsOwnTime) {
    Timer a(1000), b(300);
    std::vector<std::pair<char, double>> order;
    a.on<TimerEvent>(TimerEvent::TIMER, ListenerKey::named(&a, "a"), [&](TimerEvent&) {
        order.push_back({'a', clock.now()});
    });
    b.on<TimerEvent>(TimerEvent::TIMER, ListenerKey::named(&b, "b"), [&](TimerEvent&) {
        order.push_back({'b', clock.now()});
    });
    a.start();
    b.start();
    clock.advance(2000);
    std::vector<std::pair<char, double>> want = {{'b', 300},  {'b', 600},  {'b', 900},  {'a', 1000},
                                                 {'b', 1200}, {'b', 1500}, {'b', 1800}, {'a', 2000}};
    EXPECT_EQ(order, want);
    EXPECT_DOUBLE_EQ(clock.now(), 2000);
}

TEST_F(ClockTest, TiesFireInTheOrderTheyWereScheduled) {
    std::vector<int> order;
    clock.callLater(100, [&] { order.push_back(1); });
    clock.callLater(50, [&] { clock.callLater(50, [&] { order.push_back(3); }); });
    clock.callLater(100, [&] { order.push_back(2); });
    clock.advance(100);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(ClockTest, FractionalDelaysAndCancellation) {
    std::vector<double> fired;
    auto owner = 42;
    clock.callLater(0.1, [&] { fired.push_back(clock.now()); });
    CallId c = clock.callLater(300.1, [&] { fired.push_back(clock.now()); });
    clock.callLater(
        300.1, [&] { fired.push_back(-1); }, &owner);
    clock.callLater(
        200, [&] { fired.push_back(-2); }, &owner);
    clock.advance(0.05);
    EXPECT_TRUE(fired.empty());
    clock.advance(0.05);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_NEAR(fired[0], 0.1, 1e-9);
    clock.cancelAll(&owner);
    EXPECT_TRUE(clock.isPending(c));
    clock.advance(300);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_NEAR(fired[1], 300.1, 1e-9);
    EXPECT_FALSE(clock.cancel(c));
}

TEST_F(ClockTest, CallsAimedAtAGoneObjectAreSkipped) {
    int calls = 0;
    auto obj = std::make_unique<Trackable>();
    clock.callLater(
        10, [&] { ++calls; }, nullptr, obj.get());
    obj.reset();
    clock.advance(20);
    EXPECT_EQ(calls, 0);
}

TEST_F(ClockTest, RepeatCountCompletesAndDetachedHandlersMissTicks) {
    Timer t(100, 3);
    TickLog log;
    int completes = 0;
    t.on<TimerEvent>(TimerEvent::TIMER_COMPLETE, ListenerKey::named(&t, "done"), [&](TimerEvent&) {
        EXPECT_EQ(t.currentCount(), 3);
        EXPECT_FALSE(t.running());
        ++completes;
    });
    t.addEventListener(TimerEvent::TIMER, &log, &TickLog::onTick);
    t.start();
    clock.advance(100);
    t.removeEventListener(TimerEvent::TIMER, &log, &TickLog::onTick);  // the timer goes on unheard
    clock.advance(100);
    t.addEventListener(TimerEvent::TIMER, &log, &TickLog::onTick);
    clock.advance(500);
    EXPECT_EQ(log.times, (std::vector<double>{100, 300}));
    EXPECT_EQ(completes, 1);
}

TEST_F(ClockTest, HandlerStoppingItsTimerEndsTheTicks) {
    Timer t(100);
    int ticks = 0;
    t.on<TimerEvent>(TimerEvent::TIMER, ListenerKey::named(&t, "stop"), [&](TimerEvent&) {
        if (++ticks == 2) t.stop();
    });
    t.start();
    clock.advance(1000);
    EXPECT_EQ(ticks, 2);
}

TEST_F(ClockTest, ATimerMayBeDestroyedByItsOwnTickOrCompleteHandler) {
    for (int repeat : {0, 1}) {
        auto t = std::make_unique<Timer>(100, repeat);
        int heard = 0;
        const std::string& type = repeat == 1 ? TimerEvent::TIMER_COMPLETE : TimerEvent::TIMER;
        t->on<TimerEvent>(type, ListenerKey::named(this, "drop"), [&](TimerEvent&) {
            ++heard;
            t.reset();
        });
        t->start();
        clock.advance(500);
        EXPECT_EQ(heard, 1);
        EXPECT_EQ(t, nullptr);
    }
}

TEST_F(ClockTest, FrameEndWorkRunsAfterFrameHandlers) {
    std::vector<std::string> order;
    clock.addFrameHandler([&](double dt) {
        order.push_back("frame " + std::to_string(static_cast<int>(dt)));
        clock.callAtFrameEnd([&] { order.push_back("end"); });
    });
    clock.callLater(5, [&] { order.push_back("call"); });
    clock.advance(16);
    EXPECT_EQ(order, (std::vector<std::string>{"call", "frame 16", "end"}));
}

}  // namespace
