/*
 * Offers the session calls behind win::SessionSystem, together with setters and getters for
 * arranging the scene and reading what happened. The object holds only a reference to the desktop,
 * so several of them over one desktop share the same tokens, privilege and pending shutdown.
 */
#pragma once
// The session's calls over the simulated desktop. A shutdown needs the shutdown privilege enabled
// first, as on Windows; aborting one when none waits fails with ERROR_NO_SHUTDOWN_IN_PROGRESS.
#include <string_view>

#include "ostrel-platform-windows/sim/sim_desktop.hpp"
#include "ostrel-platform-windows/win/session_system.hpp"

namespace ostrel::platform::sim {

namespace call {
// The names under which calls are counted in the journal and faults are taken. Where no code is
// noted, the call reports a fault only as its plain failure value: zero, false or an empty
// optional.
inline constexpr std::string_view kGetSystemDirectory = "GetSystemDirectoryW";
inline constexpr std::string_view kSetSuspendState = "SetSuspendState";
inline constexpr std::string_view kLockWorkStation = "LockWorkStation";
inline constexpr std::string_view kOpenProcessToken = "OpenProcessToken";
inline constexpr std::string_view kLookupPrivilegeValue = "LookupPrivilegeValueW";
inline constexpr std::string_view kAdjustTokenPrivileges = "AdjustTokenPrivileges";
inline constexpr std::string_view kInitiateSystemShutdown = "InitiateSystemShutdownExW";
inline constexpr std::string_view kAbortSystemShutdown = "AbortSystemShutdownW";  // code: the last error
inline constexpr std::string_view kCreateDesktopWallpaper = "CoCreateInstance(DesktopWallpaper)";
inline constexpr std::string_view kSetWallpaper = "IDesktopWallpaper::SetWallpaper";  // code: the HRESULT
}  // namespace call

// The Win32 code abort_system_shutdown answers when the privilege is held but nothing is pending.
inline constexpr win::Win32Error kErrorNoShutdownInProgress = 1116;

class SimSession final : public win::SessionSystem {
public:
    explicit SimSession(const SimDesktop& desktop) : desktop_(desktop) {}

    // --- scripting and the record ---
    void set_system_directory(std::u16string directory);
    // A snapshot: ask again after further calls to see their effect.
    SessionState state() const;
    // Reads the path last set through any wallpaper object over this desktop; none while the model
    // holds no path.
    std::optional<std::u16string> wallpaper() const;

    // --- the session ---
    std::uint32_t get_system_directory(std::span<char16_t> buffer) const override;
    bool set_suspend_state(bool hibernate, bool force, bool disable_wake_events) const override;
    bool lock_work_station() const override;
    // The token should be given back with close_handle, which removes it from the session's table.
    std::optional<win::TokenHandle> open_process_token(std::uint32_t access) const override;
    std::optional<win::Luid> lookup_privilege_value(std::u16string_view name) const override;
    // Has to succeed for the shutdown privilege before initiating or aborting a shutdown.
    bool adjust_token_privileges(win::TokenHandle token, win::Luid privilege,
                                 std::uint32_t attributes) const override;
    void close_handle(win::TokenHandle token) const override;
    bool initiate_system_shutdown(std::uint32_t timeout_seconds, bool force_apps_closed, bool reboot_after,
                                  std::uint32_t reason) const override;
    std::expected<void, win::Win32Error> abort_system_shutdown() const override;
    // Always answers true; the area is what gets recorded.
    bool broadcast_setting_change(std::u16string_view area, std::uint32_t flags,
                                  std::uint32_t timeout_ms) const override;
    // The caller owns the object, which uses the desktop directly and needs it to stay alive.
    std::expected<std::unique_ptr<win::DesktopWallpaper>, win::Hresult> create_desktop_wallpaper()
        const override;

private:
    const SimDesktop& desktop_;
};

}  // namespace ostrel::platform::sim
