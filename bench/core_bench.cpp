// Costs of the platform core that every frame pays: bus dispatch, timers and tweens.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Timer.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/tween/TweenEngine.h"

using namespace plat;

namespace {

struct Counter : Trackable {
    long n = 0;
    void onEvent(Event&) { ++n; }
};

void BM_DispatchTo50Listeners(benchmark::State& state) {
    EventDispatcher bus;
    std::vector<Counter> listeners(50);
    for (auto& l : listeners) bus.addEventListener("PipeEvent_fillPipe", &l, &Counter::onEvent);
    Event e("PipeEvent_fillPipe");
    for (auto _ : state) bus.dispatchEvent(e);
    benchmark::DoNotOptimize(listeners[0].n);
}
BENCHMARK(BM_DispatchTo50Listeners);

// One 16.7 ms frame of a clock running 200 timers and 500 tweens.
void BM_ClockFrame200Timers500Tweens(benchmark::State& state) {
    Clock::main().reset();
    TweenEngine::main().killAll();
    std::vector<std::unique_ptr<Timer>> timers;
    Counter ticks;
    for (int i = 0; i < 200; ++i) {
        timers.push_back(std::make_unique<Timer>(10 + i % 50));
        timers.back()->addEventListener(TimerEvent::TIMER, &ticks, &Counter::onEvent);
        timers.back()->start();
    }
    std::vector<std::shared_ptr<Sprite>> targets;
    for (int i = 0; i < 500; ++i) {
        auto s = std::make_shared<Sprite>();
        TweenVars v;
        v.set("x", 100).set("alpha", 0.5);
        v.repeat = -1;
        v.yoyo = true;
        TweenEngine::main().to(s.get(), 1.0 + (i % 7) * 0.1, v);
        targets.push_back(s);
    }
    for (auto _ : state) Clock::main().advance(1000.0 / 60.0);
    benchmark::DoNotOptimize(ticks.n);
    TweenEngine::main().killAll();
    timers.clear();
    Clock::main().reset();
}
BENCHMARK(BM_ClockFrame200Timers500Tweens);

}  // namespace
