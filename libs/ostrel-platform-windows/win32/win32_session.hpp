#pragma once
// The session-wide calls of a Windows machine: the system folder, sleep, the lock screen, the shutdown
// privilege and a timed shutdown, the setting-change broadcast and the desktop wallpaper. Each is
// the Windows function the interface names; nothing here guards against what it does.
#include "ostrel-platform-windows/win/session_system.hpp"

namespace ostrel::platform::win32 {

class Win32SessionSystem final : public win::SessionSystem {
public:
    std::uint32_t get_system_directory(std::span<char16_t> buffer) const override;
    bool set_suspend_state(bool hibernate, bool force, bool disable_wake_events) const override;
    bool lock_work_station() const override;
    std::optional<win::TokenHandle> open_process_token(std::uint32_t access) const override;
    std::optional<win::Luid> lookup_privilege_value(std::u16string_view name) const override;
    bool adjust_token_privileges(win::TokenHandle token, win::Luid privilege,
                                 std::uint32_t attributes) const override;
    void close_handle(win::TokenHandle token) const override;
    bool initiate_system_shutdown(std::uint32_t timeout_seconds, bool force_apps_closed, bool reboot_after,
                                  std::uint32_t reason) const override;
    std::expected<void, win::Win32Error> abort_system_shutdown() const override;
    bool broadcast_setting_change(std::u16string_view area, std::uint32_t flags,
                                  std::uint32_t timeout_ms) const override;
    std::expected<std::unique_ptr<win::DesktopWallpaper>, win::Hresult> create_desktop_wallpaper()
        const override;
};

}  // namespace ostrel::platform::win32
