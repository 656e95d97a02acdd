#pragma once
// Study mode: keeps the PC awake for a chosen number of minutes, the screen too when asked, and ends
// early on request. Windows ties a keep-awake request to the thread that made it and drops it when
// that thread ends, so each study run has a thread of its own, which makes the request, waits for its
// stop signal or its time, and clears the request itself.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "ostrel-engine/platform_ops.hpp"
#include "ostrel-platform-windows/systems.hpp"

namespace ostrel::platform {

inline constexpr std::uint16_t kMinStudyMinutes = 1;
inline constexpr std::uint16_t kMaxStudyMinutes = 180;
inline constexpr std::u16string_view kStudyThreadName = u"ostrel-study";

// The execution states a study run asks for, and the one that lets go.
inline constexpr std::uint32_t kStayAwake = win::es::kContinuous | win::es::kSystemRequired;
inline constexpr std::uint32_t kStayAwakeWithScreen = kStayAwake | win::es::kDisplayRequired;
inline constexpr std::uint32_t kLetSleep = win::es::kContinuous;

// The one-slot channel on which a keep-awake thread tells whether Windows took its request. Closing
// it without a report wakes the waiter too.
class StudyReport {
public:
    void send(bool accepted);
    void close();
    // The report; none when the channel closed without one.
    std::optional<bool> wait();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<bool> report_;
    bool closed_ = false;
};

// The body of a keep-awake thread: asks Windows to stay awake, reports, waits on `stop` for at most
// `duration`, then lets go. The request and its clearing are made on this same thread.
void hold_study_mode(const win::ThreadSystem& threads, win::KernelHandle stop, StudyReport& report,
                     std::atomic<bool>& awake_flag, bool keep_screen_on, std::chrono::milliseconds duration);

// The study-mode state of the platform object: its lock and the current study run.
class Study {
public:
    explicit Study(Systems systems);
    Study(const Study&) = delete;
    Study& operator=(const Study&) = delete;
    // Ends the current run and waits for every keep-awake thread started here, so none outlives the
    // families it calls.
    ~Study();

    engine::PlatformResult<void> start_study_mode(const core::StudyCommand& command) const;
    engine::StudyStatus read_study_status() const;

private:
    struct Run;
    class Handle;

    engine::PlatformResult<void> start(const core::study_command::Start& start) const;
    // Drops the stored run: its stop signal goes out, and its thread is left to end by itself.
    void drop_run() const;
    // Closes the handles of dropped runs' threads that have ended.
    void forget_ended_threads() const;

    Systems systems_;
    mutable std::mutex study_;  // the study lock: guards `run_` and `dropped_`
    mutable std::unique_ptr<Run> run_;
    mutable std::vector<std::unique_ptr<Handle>> dropped_;
};

}  // namespace ostrel::platform
