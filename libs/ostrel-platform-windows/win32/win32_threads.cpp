#include "ostrel-platform-windows/win32/win32_threads.hpp"

#include <windows.h>

#include <memory>

#include "ostrel-platform-windows/win32/declare/thread_description.hpp"
#include "ostrel-platform-windows/win32/handles.hpp"

namespace ostrel::platform::win32 {
namespace {

DWORD WINAPI run_body(void* parameter) {
    // Taken over first, so what the body holds is released here, before the thread ends.
    std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(parameter));
    try {
        (*body)();
    } catch (...) {
        // The thread's owner learns of its end through the handle; an exception has nowhere to go.
    }
    return 0;
}

}  // namespace

std::expected<win::KernelHandle, win::Win32Error> Win32ThreadSystem::create_thread(
    std::u16string_view name, std::function<void()> body) const {
    auto owned = std::make_unique<std::function<void()>>(std::move(body));
    // Started suspended, so the name is there before the body runs.
    HANDLE thread = CreateThread(nullptr, 0, run_body, owned.get(), CREATE_SUSPENDED, nullptr);
    if (!thread) return std::unexpected(static_cast<win::Win32Error>(GetLastError()));
    owned.release();  // the thread's now
    // The name only helps a debugger or a crash report; a thread without one still runs.
    (void)SetThreadDescription(thread, wide(name).c_str());
    ResumeThread(thread);
    return from_handle(thread);
}

std::expected<win::KernelHandle, win::Win32Error> Win32ThreadSystem::create_event() const {
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!event) return std::unexpected(static_cast<win::Win32Error>(GetLastError()));
    return from_handle(event);
}

bool Win32ThreadSystem::set_event(win::KernelHandle event) const {
    return SetEvent(to_handle<HANDLE>(event)) != FALSE;
}

std::uint32_t Win32ThreadSystem::wait_for_single_object(win::KernelHandle object,
                                                        std::uint32_t timeout_ms) const {
    return WaitForSingleObject(to_handle<HANDLE>(object), timeout_ms);
}

bool Win32ThreadSystem::close_handle(win::KernelHandle handle) const {
    return CloseHandle(to_handle<HANDLE>(handle)) != FALSE;
}

std::uint32_t Win32ThreadSystem::set_thread_execution_state(std::uint32_t flags) const {
    return SetThreadExecutionState(static_cast<EXECUTION_STATE>(flags));
}

}  // namespace ostrel::platform::win32
