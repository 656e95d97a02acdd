#pragma once
// The program's own background threads: the watchers that run for the life of the process and the
// one-time jobs of the setup routine. Each body gets a stop token; the program asks them all to stop
// when its event loop has ended, and waits for them before the state they use goes away.
//
//     threads.start([app](std::stop_token stop) {
//         while (!wait_for_stop(stop, std::chrono::seconds(1))) watch_once(app);
//     });
#include <chrono>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace ostrel::desktop {

class BackgroundThreads {
public:
    using Body = std::function<void(std::stop_token)>;

    BackgroundThreads() = default;
    BackgroundThreads(const BackgroundThreads&) = delete;
    BackgroundThreads& operator=(const BackgroundThreads&) = delete;
    ~BackgroundThreads() { stop_all(); }

    // Starts a plain thread (default stack, no name) running `body`; false when the system could not
    // start one. A body that throws ends its thread, logged under "runtime".
    [[nodiscard]] bool start(Body body);
    // Asks every thread to stop and waits until each has ended.
    void stop_all();
    // How many threads were started.
    std::size_t started() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::jthread> threads_;
};

// Waits for `period`, or less when a stop is asked meanwhile; true when it was asked.
bool wait_for_stop(const std::stop_token& stop, std::chrono::milliseconds period);

}  // namespace ostrel::desktop
