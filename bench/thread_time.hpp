#pragma once
// This thread's processor time. On a machine shared with other work, a figure taken in wall-clock
// time also counts the time spent waiting for a processor, which is nobody's cost; a benchmark that
// sets its own figure beside a reference's takes both in processor time.
#include <sched.h>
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

// Holds this thread to the processor it runs on while the guard lives; a child process started
// meanwhile inherits the same single processor. On a virtual machine two processors can run at
// different speeds from one moment to the next (their host cores are shared with other guests), so a
// reference measured in a child on another processor drifts from our figure by more than either
// parser's own variation. On one processor, both run at the same speed.
class OnThisProcessor {
public:
    OnThisProcessor() {
        const int cpu = sched_getcpu();
        if (cpu < 0 || sched_getaffinity(0, sizeof before_, &before_) != 0) return;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        held_ = sched_setaffinity(0, sizeof one, &one) == 0;
    }
    ~OnThisProcessor() {
        if (held_) sched_setaffinity(0, sizeof before_, &before_);
    }
    OnThisProcessor(const OnThisProcessor&) = delete;
    OnThisProcessor& operator=(const OnThisProcessor&) = delete;

private:
    cpu_set_t before_{};
    bool held_ = false;
};

}  // namespace ostrel::bench
