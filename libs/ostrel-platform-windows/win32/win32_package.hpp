#pragma once
// The package identity of the running process (kernel32's app-model functions) and its start-up task
// (the Windows Runtime's StartupTask) on Windows itself. The task's asynchronous calls are waited for
// on the calling thread, at most 30 seconds each; their failures carry Windows' text for the code.
#include "ostrel-platform-windows/win/package_system.hpp"

namespace ostrel::platform::win32 {

class Win32Package final : public win::PackageSystem {
public:
    win::Win32Error current_package_full_name_length() const override;
    win::FacilityResult<std::unique_ptr<win::StartupTask>> startup_task(
        std::u16string_view task_id) const override;
};

}  // namespace ostrel::platform::win32
