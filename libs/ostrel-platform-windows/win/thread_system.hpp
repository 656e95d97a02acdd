#pragma once
// The kernel objects of a thread the platform starts itself: the thread with its name, events that
// wake a waiting thread, waits with a time limit, and the thread's execution state, which Windows
// ties to the thread that asked for it and drops when that thread ends. Waits count their time on the
// clock the system runs by.
#include <cstdint>
#include <expected>
#include <functional>
#include <string_view>

#include "ostrel-platform-windows/win/types.hpp"

namespace ostrel::platform::win {

using KernelHandle = std::uint64_t;

// SetThreadExecutionState flags.
namespace es {
inline constexpr std::uint32_t kSystemRequired = 0x00000001;
inline constexpr std::uint32_t kDisplayRequired = 0x00000002;
inline constexpr std::uint32_t kContinuous = 0x80000000;
}  // namespace es

// WaitForSingleObject's answers and its endless wait.
inline constexpr std::uint32_t kWaitObject0 = 0x00000000;
inline constexpr std::uint32_t kWaitTimeout = 0x00000102;
inline constexpr std::uint32_t kWaitFailed = 0xFFFFFFFF;
inline constexpr std::uint32_t kInfinite = 0xFFFFFFFF;

class ThreadSystem {
public:
    virtual ~ThreadSystem() = default;
    // CreateThread running `body`, then SetThreadDescription(name): the thread's handle, which is
    // signalled once the body has returned.
    virtual std::expected<KernelHandle, Win32Error> create_thread(std::u16string_view name,
                                                                  std::function<void()> body) const = 0;
    // CreateEventW(NULL, manual reset, not signalled, NULL).
    virtual std::expected<KernelHandle, Win32Error> create_event() const = 0;
    virtual bool set_event(KernelHandle event) const = 0;
    // WaitForSingleObject: kWaitObject0 once the object is signalled, kWaitTimeout when `timeout_ms`
    // passed first (never with kInfinite), kWaitFailed for a handle that is not open.
    virtual std::uint32_t wait_for_single_object(KernelHandle object, std::uint32_t timeout_ms) const = 0;
    virtual bool close_handle(KernelHandle handle) const = 0;
    // SetThreadExecutionState on the calling thread: the state before, 0 when the call failed.
    virtual std::uint32_t set_thread_execution_state(std::uint32_t flags) const = 0;
};

}  // namespace ostrel::platform::win
