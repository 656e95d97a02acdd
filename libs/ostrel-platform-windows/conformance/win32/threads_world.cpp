/*
 * Reads a thread's description back from the system by its handle; a failed call answers nothing.
 */
#include "ostrel-platform-windows/conformance/threads_world.hpp"

#include <windows.h>

#include "ostrel-platform-windows/win32/declare/thread_description.hpp"

namespace ostrel::platform::conformance {

std::optional<std::u16string> ThreadsWorld::thread_name(win::KernelHandle thread) const {
    PWSTR description = nullptr;
    if (FAILED(GetThreadDescription(reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(thread)),
                                    &description)))
        return std::nullopt;
    std::u16string name(reinterpret_cast<const char16_t*>(description));
    // The system allocated this text and the caller frees it, so `name` takes its copy first.
    LocalFree(description);
    return name;
}

}  // namespace ostrel::platform::conformance
