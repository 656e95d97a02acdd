/*
 * Simulates Windows threads, events, waits and execution states with real threads, keeping the
 * bookkeeping in the desktop's model. Creating a thread or an event draws a handle from one shared
 * counter and enters it in the table of open handles, where setting, waiting and closing look it
 * up. Thread records are not removed when a thread ends or its handle is closed, so they can still
 * be read and their indexes stay valid. Timeouts follow the desktop's clock, not real time.
 */
#include "ostrel-platform-windows/sim/sim_threads.hpp"

#include <pthread.h>

#include <fmt/format.h>

#include <algorithm>

#include "ostrel-platform-windows/utf16.hpp"

namespace ostrel::platform::sim {
namespace {

constexpr win::Win32Error kNotEnoughMemory = 8;
// Linux keeps at most 15 bytes of a thread's name.
constexpr std::size_t kOsThreadNameBytes = 15;

// Counting comes first, so a call that a fault makes fail is still counted. A returned fault tells
// the caller to fail: the create calls pass its code on as their error, the others answer with
// their own failure value.
std::optional<Fault> meet(SimModel& m, std::string_view call,
                          std::optional<std::uint64_t> subject = std::nullopt,
                          std::optional<std::u16string_view> argument = std::nullopt) {
    m.journal.count(call);
    return m.faults.take(call, subject, argument);
}

// Takes the object as well as the handle, so a wait can go on after the handle has left the open
// table. A thread counts as signalled once it has ended, an event once it was set; a finished wait
// clears neither, so later waits on the same object pass too.
bool signalled(ThreadState& t, const KernelObject& object, win::KernelHandle handle) {
    if (object.kind == KernelObject::Kind::Thread) return t.threads[object.thread].ended;
    return t.events[handle];
}

}  // namespace

std::vector<SimThread> SimThreads::threads() const {
    return desktop_.access([](SimModel& m) { return m.threads.threads; });
}

std::vector<ExecutionStateCall> SimThreads::execution_state_calls() const {
    return desktop_.access([](SimModel& m) { return m.threads.execution_state_calls; });
}

// One thread's request is enough. A thread's entry goes away when it ends or when it asks for
// ES_CONTINUOUS alone.
bool SimThreads::system_kept_awake() const {
    return desktop_.access([](SimModel& m) {
        return std::any_of(m.threads.execution_states.begin(), m.threads.execution_states.end(),
                           [](const auto& state) { return (state.second & win::es::kSystemRequired) != 0; });
    });
}

bool SimThreads::display_kept_on() const {
    return desktop_.access([](SimModel& m) {
        return std::any_of(m.threads.execution_states.begin(), m.threads.execution_states.end(),
                           [](const auto& state) { return (state.second & win::es::kDisplayRequired) != 0; });
    });
}

std::size_t SimThreads::open_handles() const {
    return desktop_.access([](SimModel& m) { return m.threads.open_handles.size(); });
}

void SimThreads::wait_for_end(win::KernelHandle thread) const {
    (void)desktop_.wait_until(
        [&](SimModel& m) {
            const SimThread* t = m.threads.thread_of(thread);
            // A handle that belongs to no thread counts as ended, so the wait does not hang on it.
            return t == nullptr || t->ended;
        },
        std::nullopt);
}

// Lets a test hold the clock still until enough threads are blocked. A waiter is counted only once
// its deadline is fixed, so advancing the clock afterwards cannot push that deadline back.
void SimThreads::wait_for_waiting(std::size_t count) const {
    (void)desktop_.wait_until([&](SimModel& m) { return m.threads.waiting >= count; }, std::nullopt);
}

std::expected<win::KernelHandle, win::Win32Error> SimThreads::create_thread(
    std::u16string_view name, std::function<void()> body) const {
    auto handle = desktop_.access([&](SimModel& m) -> std::expected<win::KernelHandle, win::Win32Error> {
        m.journal.write(fmt::format("CreateThread({})", from_utf16(name)));
        if (auto fault = meet(m, call::kCreateThread, std::nullopt, name))
            return std::unexpected(static_cast<win::Win32Error>(fault->code));
        const win::KernelHandle h = m.threads.next_handle;
        // Handles go up in fours, as Windows handles are multiples of four; threads and events
        // share the counter, so no number is given out twice.
        m.threads.next_handle += 4;
        // The size is read before the record is added, so it is that record's index: with two
        // threads already listed, the new one gets 2.
        m.threads.open_handles.emplace(h, KernelObject{KernelObject::Kind::Thread, m.threads.threads.size()});
        m.threads.threads.push_back(SimThread{.handle = h, .name = std::u16string(name)});
        return h;
    });
    if (!handle) return handle;
    const SimDesktop& desktop = desktop_;
    // Cut to fit because pthread_setname_np refuses a longer name outright instead of shortening
    // it.
    const std::string os_name = from_utf16(name).substr(0, kOsThreadNameBytes);
    // The thread captures the desktop itself rather than this object, so only the desktop must
    // outlive it.
    const bool started =
        desktop.run_thread([&desktop, h = *handle, os_name, body = std::move(body)]() mutable {
            (void)pthread_setname_np(pthread_self(), os_name.c_str());
            const auto id = std::this_thread::get_id();
            desktop.access([&](SimModel& m) { m.threads.thread_of(h)->id = id; });
            {
                auto run =
                    std::move(body);  // what the body holds goes with it, before the thread counts as ended
                run();
            }
            // Both changes happen in one access, so whoever sees the thread ended also sees its
            // requests gone. The entry must go because a later thread may be given the same id.
            desktop.access([&](SimModel& m) {
                m.threads.thread_of(h)->ended = true;
                m.threads.execution_states.erase(id);
            });
        });
    if (started) return handle;
    // No real thread started, so the handle is withdrawn and the record, which stays listed, is
    // marked ended; otherwise wait_for_end would block on it.
    desktop_.access([&](SimModel& m) {
        m.threads.open_handles.erase(*handle);
        m.threads.thread_of(*handle)->ended = true;
    });
    return std::unexpected(kNotEnoughMemory);
}

std::expected<win::KernelHandle, win::Win32Error> SimThreads::create_event() const {
    return desktop_.access([&](SimModel& m) -> std::expected<win::KernelHandle, win::Win32Error> {
        if (auto fault = meet(m, call::kCreateEvent))
            return std::unexpected(static_cast<win::Win32Error>(fault->code));
        const win::KernelHandle h = m.threads.next_handle;
        m.threads.next_handle += 4;
        m.threads.open_handles.emplace(h, KernelObject{KernelObject::Kind::Event, 0});
        m.threads.events.emplace(h, false);
        return h;
    });
}

bool SimThreads::set_event(win::KernelHandle event) const {
    return desktop_.access([&](SimModel& m) {
        if (meet(m, call::kSetEvent, event)) return false;
        auto it = m.threads.open_handles.find(event);
        // A thread's handle is refused here; without the kind check it would gain an entry among
        // the events.
        if (it == m.threads.open_handles.end() || it->second.kind != KernelObject::Kind::Event) return false;
        m.threads.events[event] = true;
        return true;
    });
}

// Works in three stages: look up the object and fix the deadline, wait, then lower the waiting
// count. With the clock at T, a timeout of 200 gives a deadline of T + 200 ms; an infinite one
// leaves it empty.
std::uint32_t SimThreads::wait_for_single_object(win::KernelHandle object, std::uint32_t timeout_ms) const {
    std::optional<std::chrono::steady_clock::time_point> deadline;
    const auto target = desktop_.access([&](SimModel& m) -> std::optional<KernelObject> {
        if (meet(m, call::kWaitForSingleObject, object)) return std::nullopt;
        auto it = m.threads.open_handles.find(object);
        if (it == m.threads.open_handles.end()) return std::nullopt;
        // Under the desktop's lock, so a test that sees the call waiting moves the clock after this.
        if (timeout_ms != win::kInfinite)
            deadline = desktop_.clock().now() + std::chrono::milliseconds(timeout_ms);
        ++m.threads.waiting;
        return it->second;
    });
    // The waiting count was not raised on this path, so there is nothing to lower.
    if (!target) return win::kWaitFailed;
    const WaitEnd end =
        desktop_.wait_until([&](SimModel& m) { return signalled(m.threads, *target, object); }, deadline);
    // Comes before the outcome is examined, so ready, timed out and closing all lower the count.
    desktop_.access([](SimModel& m) { --m.threads.waiting; });
    switch (end) {
        case WaitEnd::Ready:
            return win::kWaitObject0;
        case WaitEnd::TimedOut:
            return win::kWaitTimeout;
        case WaitEnd::Closing:
            return win::kWaitFailed;
    }
    return win::kWaitFailed;
}

bool SimThreads::close_handle(win::KernelHandle handle) const {
    return desktop_.access([&](SimModel& m) {
        if (meet(m, call::kCloseHandle, handle)) return false;
        // A second close of the same handle finds nothing and answers false. Closing neither stops
        // a thread nor disturbs a wait already under way.
        return m.threads.open_handles.erase(handle) == 1;
    });
}

std::uint32_t SimThreads::set_thread_execution_state(std::uint32_t flags) const {
    return desktop_.access([&](SimModel& m) -> std::uint32_t {
        m.journal.write(fmt::format("SetThreadExecutionState({:#010x})", flags));
        const auto thread = std::this_thread::get_id();
        std::uint32_t answer = 0;
        if (!meet(m, call::kSetThreadExecutionState)) {
            auto it = m.threads.execution_states.find(thread);
            // The answer is the state before this call; a thread with nothing stored reports
            // ES_CONTINUOUS, which leaves 0 to mean failure.
            answer = it == m.threads.execution_states.end() ? win::es::kContinuous : it->second;
            // Without ES_CONTINUOUS the request is a one-time reset of the idle timers; it keeps nothing.
            if ((flags & win::es::kContinuous) != 0) {
                // ES_CONTINUOUS alone withdraws the thread's request. With other flags the whole
                // value replaces the old one, so asking for the display after the system keeps
                // only the display flag unless both are passed.
                if (flags == win::es::kContinuous)
                    m.threads.execution_states.erase(thread);
                else
                    m.threads.execution_states[thread] = flags;
            }
        }
        // Outside the fault check, so a failed call is listed too, with answer 0.
        m.threads.execution_state_calls.push_back(ExecutionStateCall{thread, flags, answer});
        return answer;
    });
}

}  // namespace ostrel::platform::sim
