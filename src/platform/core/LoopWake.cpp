#include "platform/core/LoopWake.h"

#include <atomic>

namespace plat {

namespace {
std::atomic<void (*)()> g_waker{nullptr};
}

void wakeFrameLoop() {
    if (auto* w = g_waker.load()) w();
}

void setFrameLoopWaker(void (*waker)()) {
    g_waker = waker;
}

}  // namespace plat
