#pragma once

namespace plat {

// Wakes the frame loop from its sleep between frames; safe from any thread. Work that finishes
// on another thread (decoded files, sounds that ended) calls it so its notice goes out with the
// next frame rather than after the loop's next timer.
void wakeFrameLoop();
// The frame loop says how it is woken (nullptr: nothing to wake).
void setFrameLoopWaker(void (*waker)());

}  // namespace plat
