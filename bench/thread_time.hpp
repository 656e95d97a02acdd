#pragma once
// This thread's processor time. On a machine shared with other work, a figure taken in wall-clock
// time also counts the time spent waiting for a processor, which is nobody's cost; a benchmark that
// sets its own figure beside a reference's takes both in processor time.
#include <time.h>

#include <chrono>

namespace ostrel::bench {

inline std::chrono::nanoseconds thread_time() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// The processor time of every thread of this program, for work one thread hands to others (a command
// the dispatcher runs on its pool) while the others stand idle.
inline std::chrono::nanoseconds process_time() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

}  // namespace ostrel::bench
