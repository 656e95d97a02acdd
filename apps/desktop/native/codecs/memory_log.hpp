#pragma once
// A log that keeps its lines in memory, for tests and for callers that want to look at what a step
// would have logged. Safe to write from several threads.
#include <mutex>
#include <string>
#include <vector>

#include "codecs/log_sink.hpp"

namespace ostrel::desktop {

class MemoryLog final : public LogSink {
public:
    struct Line {
        std::string target;
        std::string message;
        friend bool operator==(const Line&, const Line&) = default;
    };

    void write_log_line(std::string_view target, std::string_view message) override {
        std::lock_guard lock(mutex_);
        lines_.push_back({std::string(target), std::string(message)});
    }
    std::vector<Line> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

}  // namespace ostrel::desktop
