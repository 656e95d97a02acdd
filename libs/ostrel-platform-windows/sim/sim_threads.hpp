#pragma once
// Threads, events, waits and the thread execution state over the simulated desktop. A thread started
// here is a real thread, joined when the desktop goes away; a wait with a time limit counts it on the
// injected clock, and looks at the clock again whenever the desktop changes or `clock_moved` is told.
// SetThreadExecutionState answers the state a thread had before, ES_CONTINUOUS for a thread that never
// asked.
//
// Faults: CreateThread and CreateEventW fail with the fault's Win32 code; SetThreadExecutionState
// answers 0; WaitForSingleObject answers WAIT_FAILED.
#include <string_view>
#include <vector>

#include "ostrel-platform-windows/sim/sim_desktop.hpp"
#include "ostrel-platform-windows/sim/sim_process_system.hpp"  // CloseHandle, shared with process handles
#include "ostrel-platform-windows/sim/thread_state.hpp"
#include "ostrel-platform-windows/win/thread_system.hpp"

namespace ostrel::platform::sim {

namespace call {
inline constexpr std::string_view kCreateThread = "CreateThread";  // argument: the thread's name
inline constexpr std::string_view kCreateEvent = "CreateEventW";
inline constexpr std::string_view kSetEvent = "SetEvent";
inline constexpr std::string_view kWaitForSingleObject = "WaitForSingleObject";
inline constexpr std::string_view kSetThreadExecutionState = "SetThreadExecutionState";
}  // namespace call

class SimThreads final : public win::ThreadSystem {
public:
    explicit SimThreads(const SimDesktop& desktop) : desktop_(desktop) {}

    // --- the record ---
    std::vector<SimThread> threads() const;
    std::vector<ExecutionStateCall> execution_state_calls() const;
    // Whether some thread keeps the system, or the display, awake now.
    bool system_kept_awake() const;
    bool display_kept_on() const;
    std::size_t open_handles() const;
    // Waits until the thread started with that handle has ended (its handle may be closed by then).
    void wait_for_end(win::KernelHandle thread) const;
    // Waits until `count` WaitForSingleObject calls are waiting, so that a test moves the clock only
    // once their time limits have been taken from it.
    void wait_for_waiting(std::size_t count) const;

    // --- kernel32 ---
    std::expected<win::KernelHandle, win::Win32Error> create_thread(
        std::u16string_view name, std::function<void()> body) const override;
    std::expected<win::KernelHandle, win::Win32Error> create_event() const override;
    bool set_event(win::KernelHandle event) const override;
    std::uint32_t wait_for_single_object(win::KernelHandle object, std::uint32_t timeout_ms) const override;
    bool close_handle(win::KernelHandle handle) const override;
    std::uint32_t set_thread_execution_state(std::uint32_t flags) const override;

private:
    const SimDesktop& desktop_;
};

}  // namespace ostrel::platform::sim
