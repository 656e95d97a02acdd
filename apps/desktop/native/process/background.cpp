#include "process/background.hpp"

#include <condition_variable>
#include <exception>
#include <system_error>

#include "process/log.hpp"

namespace ostrel::desktop {

bool BackgroundThreads::start(Body body) {
    std::lock_guard lock(mutex_);
    try {
        threads_.emplace_back([body = std::move(body)](std::stop_token stop) {
            // Nothing may escape a thread: it would end the whole program without a word.
            try {
                body(std::move(stop));
            } catch (const std::exception& e) {
                write_log_line("runtime", std::string("background work ended: ") + e.what());
            } catch (...) {
                write_log_line("runtime", "background work ended");
            }
        });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void BackgroundThreads::stop_all() {
    std::vector<std::jthread> threads;
    {
        std::lock_guard lock(mutex_);
        threads.swap(threads_);
    }
    for (auto& thread : threads) thread.request_stop();
    threads.clear();  // joins each
}

std::size_t BackgroundThreads::started() const {
    std::lock_guard lock(mutex_);
    return threads_.size();
}

bool wait_for_stop(const std::stop_token& stop, std::chrono::milliseconds period) {
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    // Nothing notifies `wake`: the wait ends with the period or with the stop request.
    wake.wait_for(lock, stop, period, [] { return false; });
    return stop.stop_requested();
}

}  // namespace ostrel::desktop
