/*
 * Backs the two interfaces with the standard library's clocks and thread sleep, and hands out one
 * shared instance of each.
 */
#include "ostrel-core/support/clock.hpp"

#include <thread>

namespace ostrel::core {

std::int64_t SystemClock::wall_ms() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::chrono::steady_clock::time_point SystemClock::now() const { return std::chrono::steady_clock::now(); }

void ThreadSleeper::sleep_for(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

Clock& system_clock() {
    // A function-local static: it is built on the first call, and threads that arrive together
    // still get one object.
    static SystemClock clock;
    return clock;
}

Sleeper& thread_sleeper() {
    static ThreadSleeper sleeper;
    return sleeper;
}

}  // namespace ostrel::core
