/*
 * Lets code written against win::ProcessSystem run on the simulated desktop. The class keeps no
 * process state of its own: its methods can be const because what they change, such as the open
 * handles, lives in the desktop's model.
 */
#pragma once
// Process queries over the simulated desktop.
#include <string_view>

#include "ostrel-platform-windows/sim/sim_desktop.hpp"
#include "ostrel-platform-windows/win/process_system.hpp"

namespace ostrel::platform::sim {

namespace call {
// These names label the journal's counts; for the calls that can be made to fail, the same name
// also selects the fault.
inline constexpr std::string_view kGetCurrentProcessId = "GetCurrentProcessId";
inline constexpr std::string_view kGetModuleFileName = "GetModuleFileNameW";
inline constexpr std::string_view kOpenProcess = "OpenProcess";
inline constexpr std::string_view kQueryFullProcessImageName = "QueryFullProcessImageNameW";
inline constexpr std::string_view kGetApplicationUserModelId = "GetApplicationUserModelId";
inline constexpr std::string_view kCloseHandle = "CloseHandle";
}  // namespace call

// Faults of the queries about a process take its process id as their subject.
class SimProcessSystem final : public win::ProcessSystem {
public:
    explicit SimProcessSystem(const SimDesktop& desktop) : desktop_(desktop) {}

    std::uint32_t current_process_id() const override;
    std::expected<std::u16string, win::Win32Error> own_module_file_name() const override;
    std::optional<win::ProcessHandle> open_process(std::uint32_t pid) const override;
    std::expected<std::u16string, win::Win32Error> query_full_process_image_name(
        win::ProcessHandle process, std::uint32_t capacity) const override;
    // On success and when the buffer is too small, length comes out as the size with the NUL;
    // other errors leave it as it was.
    win::Win32Error application_user_model_id(win::ProcessHandle process, std::uint32_t& length,
                                              std::span<char16_t> buffer) const override;
    bool close_handle(win::ProcessHandle process) const override;

private:
    // Not owned: the desktop must outlive this object.
    const SimDesktop& desktop_;
};

}  // namespace ostrel::platform::sim
