#pragma once

#include <time.h>

// CPU time this thread has used, in milliseconds: frame costs without the waits between frames.
inline double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}
