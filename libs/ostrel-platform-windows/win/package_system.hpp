#pragma once
// The package identity of the running process, and the start-up task a packaged program declares in
// its manifest. The task's asynchronous calls are waited for; they fail with Windows' message text
// (a facility error's refusal).
#include <cstdint>
#include <expected>
#include <memory>
#include <string_view>

#include "ostrel-platform-windows/win/facility_error.hpp"
#include "ostrel-platform-windows/win/types.hpp"

namespace ostrel::platform::win {

// GetCurrentPackageFullName's answer for a process without a package identity.
inline constexpr Win32Error kAppModelErrorNoPackage = 15700;

// StartupTaskState as Windows numbers it; a task may answer a number not listed here.
using StartupTaskState = std::int32_t;
namespace startup_task_state {
inline constexpr StartupTaskState kDisabled = 0;
inline constexpr StartupTaskState kDisabledByUser = 1;
inline constexpr StartupTaskState kEnabled = 2;
inline constexpr StartupTaskState kDisabledByPolicy = 3;
inline constexpr StartupTaskState kEnabledByPolicy = 4;
}  // namespace startup_task_state

// Windows.ApplicationModel.StartupTask.
class StartupTask {
public:
    virtual ~StartupTask() = default;
    virtual FacilityResult<StartupTaskState> state() const = 0;
    // RequestEnableAsync, waited for: the state it ends in.
    virtual FacilityResult<StartupTaskState> request_enable() const = 0;
    virtual FacilityResult<void> disable() const = 0;
};

class PackageSystem {
public:
    virtual ~PackageSystem() = default;
    // GetCurrentPackageFullName with a zero length and no buffer: ERROR_INSUFFICIENT_BUFFER for a
    // packaged process, APPMODEL_ERROR_NO_PACKAGE for one that is not.
    virtual Win32Error current_package_full_name_length() const = 0;
    // StartupTask.GetAsync(id), waited for.
    virtual FacilityResult<std::unique_ptr<StartupTask>> startup_task(std::u16string_view task_id) const = 0;
};

}  // namespace ostrel::platform::win
