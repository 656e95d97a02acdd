#pragma once
// Threads, events and waits of a Windows machine, and the calling thread's execution state. A thread
// started here runs its body and then lets go of everything the body held, before its handle is
// signalled; an exception out of the body ends only the body.
#include "ostrel-platform-windows/win/thread_system.hpp"

namespace ostrel::platform::win32 {

class Win32ThreadSystem final : public win::ThreadSystem {
public:
    std::expected<win::KernelHandle, win::Win32Error> create_thread(
        std::u16string_view name, std::function<void()> body) const override;
    std::expected<win::KernelHandle, win::Win32Error> create_event() const override;
    bool set_event(win::KernelHandle event) const override;
    std::uint32_t wait_for_single_object(win::KernelHandle object, std::uint32_t timeout_ms) const override;
    bool close_handle(win::KernelHandle handle) const override;
    std::uint32_t set_thread_execution_state(std::uint32_t flags) const override;
};

}  // namespace ostrel::platform::win32
