#pragma once
// The package identity and the start-up tasks over the simulated desktop. Faults of the task calls
// take the task id as their argument and fail with the fault's text; a fault of
// GetCurrentPackageFullName answers its code.
#include <optional>
#include <string_view>

#include "ostrel-platform-windows/sim/sim_desktop.hpp"
#include "ostrel-platform-windows/win/package_system.hpp"

namespace ostrel::platform::sim {

namespace call {
inline constexpr std::string_view kGetCurrentPackageFullName = "GetCurrentPackageFullName";
inline constexpr std::string_view kStartupTaskGet = "StartupTask.GetAsync";
inline constexpr std::string_view kStartupTaskState = "StartupTask.State";
inline constexpr std::string_view kStartupTaskRequestEnable = "StartupTask.RequestEnableAsync";
inline constexpr std::string_view kStartupTaskDisable = "StartupTask.Disable";
}  // namespace call

class SimPackage final : public win::PackageSystem {
public:
    explicit SimPackage(const SimDesktop& desktop) : desktop_(desktop) {}

    // --- scripting ---
    // The program runs from a package of this name; none: without one.
    void set_package(std::optional<std::u16string> full_name);
    // A start-up task the package declares, as it stands now.
    void declare_startup_task(std::u16string_view task_id, SimStartupTask task);
    std::optional<SimStartupTask> startup_task_now(std::u16string_view task_id) const;

    // --- the package ---
    win::Win32Error current_package_full_name_length() const override;
    win::FacilityResult<std::unique_ptr<win::StartupTask>> startup_task(
        std::u16string_view task_id) const override;

private:
    const SimDesktop& desktop_;
};

}  // namespace ostrel::platform::sim
