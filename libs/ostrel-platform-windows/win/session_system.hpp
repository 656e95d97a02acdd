#pragma once
// The calls of the Windows utilities that reach the whole session: the system folder, sleep and the
// lock screen, the shutdown privilege and a timed shutdown, the broadcast that tells every window of a
// setting change, and the desktop wallpaper. Each answers as the Windows function it stands for.
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "ostrel-platform-windows/win/types.hpp"

namespace ostrel::platform::win {

// A token handle from OpenProcessToken.
using TokenHandle = std::uint64_t;
// A LUID from LookupPrivilegeValueW.
using Luid = std::uint64_t;

// OpenProcessToken access rights.
inline constexpr std::uint32_t kTokenAdjustPrivileges = 0x0020;
inline constexpr std::uint32_t kTokenQuery = 0x0008;
inline constexpr std::uint32_t kSePrivilegeEnabled = 0x00000002;
// The planned flag of a shutdown's reason (SHTDN_REASON_FLAG_PLANNED).
inline constexpr std::uint32_t kShutdownReasonFlagPlanned = 0x80000000;
// SendMessageTimeoutW's flag that gives up on a hung window.
inline constexpr std::uint32_t kSmtoAbortIfHung = 0x0002;

// IDesktopWallpaper.
class DesktopWallpaper {
public:
    virtual ~DesktopWallpaper() = default;
    // SetWallpaper: for one monitor by its id, or for every monitor when none is given.
    virtual Hresult set_wallpaper(std::optional<std::u16string_view> monitor_id,
                                  std::u16string_view path) const = 0;
};

class SessionSystem {
public:
    virtual ~SessionSystem() = default;

    // GetSystemDirectoryW into `buffer`: the units copied without the NUL; the size needed when the
    // buffer is too small; 0 when it fails.
    virtual std::uint32_t get_system_directory(std::span<char16_t> buffer) const = 0;

    // SetSuspendState(hibernate, force, wake events off).
    virtual bool set_suspend_state(bool hibernate, bool force, bool disable_wake_events) const = 0;
    virtual bool lock_work_station() const = 0;

    // OpenProcessToken(GetCurrentProcess(), access).
    virtual std::optional<TokenHandle> open_process_token(std::uint32_t access) const = 0;
    // LookupPrivilegeValueW(NULL, name).
    virtual std::optional<Luid> lookup_privilege_value(std::u16string_view name) const = 0;
    // AdjustTokenPrivileges with one privilege and its attributes.
    virtual bool adjust_token_privileges(TokenHandle token, Luid privilege,
                                         std::uint32_t attributes) const = 0;
    virtual void close_handle(TokenHandle token) const = 0;

    // InitiateSystemShutdownExW(this computer, no message, timeout, force, reboot, reason).
    virtual bool initiate_system_shutdown(std::uint32_t timeout_seconds, bool force_apps_closed,
                                          bool reboot_after, std::uint32_t reason) const = 0;
    // AbortSystemShutdownW(this computer): a failure answers GetLastError, 0 when Windows left none.
    virtual std::expected<void, Win32Error> abort_system_shutdown() const = 0;

    // SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, area, flags, timeout): whether every
    // window answered in time.
    virtual bool broadcast_setting_change(std::u16string_view area, std::uint32_t flags,
                                          std::uint32_t timeout_ms) const = 0;

    // CoCreateInstance(CLSID_DesktopWallpaper, CLSCTX_ALL, IDesktopWallpaper).
    virtual std::expected<std::unique_ptr<DesktopWallpaper>, Hresult> create_desktop_wallpaper() const = 0;
};

}  // namespace ostrel::platform::win
