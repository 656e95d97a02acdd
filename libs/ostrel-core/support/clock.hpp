#pragma once
// Time and waiting come through these interfaces so that tests can set any instant and never sleep.
#include <chrono>
#include <cstdint>

namespace ostrel::core {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds and seconds since the Unix epoch.
    virtual std::int64_t wall_ms() const = 0;
    virtual std::int64_t wall_s() const { return wall_ms() / 1000; }
    // A monotonic instant, for deadlines and elapsed time.
    virtual std::chrono::steady_clock::time_point now() const = 0;
};

class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual void sleep_for(std::chrono::milliseconds duration) = 0;
};

class SystemClock final : public Clock {
public:
    std::int64_t wall_ms() const override;
    std::chrono::steady_clock::time_point now() const override;
};

class ThreadSleeper final : public Sleeper {
public:
    void sleep_for(std::chrono::milliseconds duration) override;
};

// The process-wide real clock and sleeper.
Clock& system_clock();
Sleeper& thread_sleeper();

}  // namespace ostrel::core
