/*
 * Runs keep-awake requests on threads of their own and tracks the current one under a single lock.
 * A start creates a stop event and a thread, then blocks until that thread reports whether Windows
 * took the request; a run is stored only after a yes. The thread and the stored run share the
 * event and an awake flag, so a run whose time is up reads as inactive even while it is still
 * stored. Dropping a run sets its event and moves its thread handle to a list, which later starts
 * and stops prune and the destructor waits on.
 */
#include "ostrel-platform-windows/study.hpp"

#include <utility>

#include "ostrel-core/support/overloaded.hpp"

namespace ostrel::platform {
namespace {

namespace pe = engine::platform_error;
namespace op = engine::operation_text;

constexpr std::uint64_t kSecondsPerMinute = 60;

std::unexpected<engine::PlatformError> study_refused(std::string_view operation) {
    return std::unexpected(engine::PlatformError(pe::NotSupported{std::string(operation)}));
}

}  // namespace

// A kernel handle, closed when the last owner lets go of it.
class Study::Handle {
public:
    // Takes over the handle value but keeps only a reference to the thread system, which must
    // therefore outlive this object.
    Handle(const win::ThreadSystem& threads, win::KernelHandle value) : threads_(threads), value_(value) {}
    // Not copyable, since a second copy would close the same kernel handle again.
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { (void)threads_.close_handle(value_); }
    win::KernelHandle get() const { return value_; }

private:
    const win::ThreadSystem& threads_;
    win::KernelHandle value_;
};

struct Study::Run {
    Run(const win::ThreadSystem& threads, std::shared_ptr<Handle> stop)
        : threads(threads), stop(std::move(stop)) {}
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    // Dropping a run is its stop signal: its thread wakes at once and lets go of the request.
    ~Run() { (void)threads.set_event(stop->get()); }

    const win::ThreadSystem& threads;
    std::shared_ptr<Handle> stop;  // the thread holds the event too, for as long as it waits on it
    std::uint64_t started_at = 0;
    std::uint64_t ends_at = 0;
    bool keep_screen_on = false;
    // Written by the thread and read under the study lock by starts and status reads, hence
    // atomic; shared, so it outlives whichever side ends first.
    std::shared_ptr<std::atomic<bool>> awake_flag;
    std::unique_ptr<Handle> thread;
};

void StudyReport::send(bool accepted) {
    std::lock_guard lock(mutex_);
    // The first report stands; later ones change nothing.
    if (!report_) report_ = accepted;
    changed_.notify_all();
}

void StudyReport::close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    changed_.notify_all();
}

std::optional<bool> StudyReport::wait() {
    std::unique_lock lock(mutex_);
    // The condition is checked before sleeping, so a report sent before the wait began is not
    // missed. A report followed by a close still returns the report.
    changed_.wait(lock, [&] { return report_ || closed_; });
    return report_;
}

void hold_study_mode(const win::ThreadSystem& threads, win::KernelHandle stop, StudyReport& report,
                     std::atomic<bool>& awake_flag, bool keep_screen_on, std::chrono::milliseconds duration) {
    const std::uint32_t previous =
        threads.set_thread_execution_state(keep_screen_on ? kStayAwakeWithScreen : kStayAwake);
    // Windows returns the previous execution state, and 0 means the request failed. Nothing was
    // taken then, so there is nothing to clear.
    if (previous == 0) {
        report.send(false);
        return;
    }
    // Set before the report, because the starter wakes on the report and a status read right after
    // it must find the run active.
    awake_flag.store(true);
    report.send(true);
    // Ends when the time is up or the run is dropped (a stop, a new start, or the program's exit).
    (void)threads.wait_for_single_object(stop, static_cast<std::uint32_t>(duration.count()));
    (void)threads.set_thread_execution_state(kLetSleep);
    awake_flag.store(false);
}

Study::Study(Systems systems) : systems_(systems) {}

// The current run joins the dropped ones first, so every thread in the list has had its stop
// signal and the endless waits below can finish.
Study::~Study() {
    std::lock_guard lock(study_);
    drop_run();
    for (const auto& thread : dropped_)
        (void)systems_.threads.wait_for_single_object(thread->get(), win::kInfinite);
    dropped_.clear();
}

engine::PlatformResult<void> Study::start_study_mode(const core::StudyCommand& command) const {
    return std::visit(core::Overloaded{
                          [&](const core::study_command::Start& start) { return this->start(start); },
                          [&](const core::study_command::Stop&) -> engine::PlatformResult<void> {
                              std::lock_guard lock(study_);
                              drop_run();
                              forget_ended_threads();
                              return {};
                          },
                      },
                      command);
}

engine::PlatformResult<void> Study::start(const core::study_command::Start& start) const {
    // Both limits are accepted, so 0 and 181 are refused, before any running study is touched.
    if (start.minutes < kMinStudyMinutes || start.minutes > kMaxStudyMinutes)
        return study_refused(op::kThisStudyDuration);
    // Held through the wait for the thread's report, so no second start comes between.
    std::lock_guard lock(study_);
    // A stored run whose flag is down has ended by itself and is replaced instead of blocking the
    // start.
    if (run_ && run_->awake_flag->load())
        return std::unexpected(engine::PlatformError(pe::StudyAlreadyActive{}));
    drop_run();
    forget_ended_threads();

    const win::ThreadSystem& threads = systems_.threads;
    auto event = threads.create_event();
    if (!event) return study_refused(op::kStudyMode);
    auto stop = std::make_shared<Handle>(threads, *event);
    auto report = std::make_shared<StudyReport>();
    auto awake = std::make_shared<std::atomic<bool>>(false);
    // The longest run, 180 minutes, is 10,800,000 ms, well within the 32-bit timeout that the wait
    // takes.
    const std::chrono::milliseconds duration = std::chrono::minutes(start.minutes);
    const bool keep_screen_on = start.keep_screen_on;
    // The thread keeps its own shares of the event, the report and the flag, so they stay valid
    // after this call returns or the run is dropped. The thread system is held by reference, which
    // is why the destructor waits for the threads.
    auto thread =
        threads.create_thread(kStudyThreadName, [&threads, stop, report, awake, keep_screen_on, duration] {
            hold_study_mode(threads, stop->get(), *report, *awake, keep_screen_on, duration);
            report->close();
        });
    if (!thread) return study_refused(op::kStudyMode);
    auto thread_handle = std::make_unique<Handle>(threads, *thread);

    const std::optional<bool> accepted = report->wait();
    // A refused thread returns without waiting on its stop event, so this wait ends without a
    // signal and no thread is left behind.
    if (!accepted || !*accepted) {
        (void)threads.wait_for_single_object(thread_handle->get(), win::kInfinite);
        return study_refused(op::kStudyMode);
    }
    const std::int64_t now = systems_.clock.wall_s();
    auto run = std::make_unique<Run>(threads, std::move(stop));
    // A clock before 1970 counts as 0, since a negative value would turn into a huge unsigned one.
    run->started_at = now < 0 ? 0 : static_cast<std::uint64_t>(now);
    run->ends_at = run->started_at + start.minutes * kSecondsPerMinute;
    run->keep_screen_on = keep_screen_on;
    run->awake_flag = std::move(awake);
    run->thread = std::move(thread_handle);
    run_ = std::move(run);
    return {};
}

engine::StudyStatus Study::read_study_status() const {
    std::lock_guard lock(study_);
    if (!run_ || !run_->awake_flag->load()) return engine::StudyStatus{};
    return engine::StudyStatus{.active = true,
                               .started_at = run_->started_at,
                               .ends_at = run_->ends_at,
                               .keep_screen_on = run_->keep_screen_on};
}

void Study::drop_run() const {
    if (!run_) return;
    // The thread handle must be moved out before the reset, which destroys the run and would close
    // the handle with it. Callers hold the study lock.
    dropped_.push_back(std::move(run_->thread));
    run_.reset();
}

void Study::forget_ended_threads() const {
    // A zero timeout only polls: a thread handle is signaled once its thread has ended, and
    // handles of threads still running stay for a later call.
    std::erase_if(dropped_, [&](const std::unique_ptr<Handle>& thread) {
        return systems_.threads.wait_for_single_object(thread->get(), 0) == win::kWaitObject0;
    });
}

}  // namespace ostrel::platform
