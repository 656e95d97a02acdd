/*
 * Wraps the calls that act on the whole session or machine. A shutdown takes several steps in
 * order: open_process_token, lookup_privilege_value for the privilege's LUID,
 * adjust_token_privileges to enable it, then initiate_system_shutdown, with close_handle for the
 * token. The wallpaper goes through a COM object held by Win32DesktopWallpaper, and the other
 * calls stand alone.
 */
#include "ostrel-platform-windows/win32/win32_session.hpp"

#include <windows.h>
// After windows.h, which they need.
#include <powrprof.h>
#include <shobjidl.h>

#include <limits>

#include "ostrel-platform-windows/win32/com_support.hpp"

namespace ostrel::platform::win32 {
namespace {

// Packs both halves into one number, the high part in the upper 32 bits. HighPart 1 and LowPart 5
// become 0x100000005, which to_luid splits into the same pair again.
win::Luid from_luid(const LUID& luid) {
    return (static_cast<win::Luid>(static_cast<std::uint32_t>(luid.HighPart)) << 32) | luid.LowPart;
}
LUID to_luid(win::Luid luid) {
    LUID out{};
    out.LowPart = static_cast<DWORD>(luid & 0xFFFFFFFFu);
    out.HighPart = static_cast<LONG>(static_cast<std::uint32_t>(luid >> 32));
    return out;
}

class Win32DesktopWallpaper final : public win::DesktopWallpaper {
public:
    explicit Win32DesktopWallpaper(ComPtr<IDesktopWallpaper> wallpaper) : wallpaper_(std::move(wallpaper)) {}

    win::Hresult set_wallpaper(std::optional<std::u16string_view> monitor_id,
                               std::u16string_view path) const override {
        // Held in a variable so the pointer stays valid during the call. No id becomes a null
        // pointer, which means all monitors, whereas an id that is present but empty is passed on
        // as an empty string.
        const std::wstring monitor = monitor_id ? wide(*monitor_id) : std::wstring();
        return wallpaper_->SetWallpaper(monitor_id ? monitor.c_str() : nullptr, wide(path).c_str());
    }

private:
    ComPtr<IDesktopWallpaper> wallpaper_;
};

}  // namespace

std::uint32_t Win32SessionSystem::get_system_directory(std::span<char16_t> buffer) const {
    const UINT size =
        static_cast<UINT>(std::min<std::size_t>(buffer.size(), std::numeric_limits<UINT>::max()));
    // On success this is the length without the null. If the buffer is too small it is the size
    // needed, null included, so an answer not below the buffer's size means nothing usable was
    // written. 0 is a failure.
    return GetSystemDirectoryW(reinterpret_cast<wchar_t*>(buffer.data()), size);
}

bool Win32SessionSystem::set_suspend_state(bool hibernate, bool force, bool disable_wake_events) const {
    return SetSuspendState(hibernate, force, disable_wake_events) != FALSE;
}

bool Win32SessionSystem::lock_work_station() const { return LockWorkStation() != FALSE; }

std::optional<win::TokenHandle> Win32SessionSystem::open_process_token(std::uint32_t access) const {
    HANDLE token = nullptr;
    // GetCurrentProcess gives a pseudo handle that needs no closing. The token is a real handle,
    // which the caller returns through close_handle.
    if (!OpenProcessToken(GetCurrentProcess(), access, &token)) return std::nullopt;
    return from_handle(token);
}

std::optional<win::Luid> Win32SessionSystem::lookup_privilege_value(std::u16string_view name) const {
    LUID luid{};
    if (!LookupPrivilegeValueW(nullptr, wide(name).c_str(), &luid)) return std::nullopt;
    return from_luid(luid);
}

bool Win32SessionSystem::adjust_token_privileges(win::TokenHandle token, win::Luid privilege,
                                                 std::uint32_t attributes) const {
    TOKEN_PRIVILEGES privileges{};
    // TOKEN_PRIVILEGES has room for a single entry as declared, so each call changes one
    // privilege.
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Luid = to_luid(privilege);
    privileges.Privileges[0].Attributes = attributes;
    // True means that the call went through. Windows also succeeds when the token doesn't hold the
    // privilege, and tells that only through the thread's last error.
    return AdjustTokenPrivileges(to_handle<HANDLE>(token), FALSE, &privileges, 0, nullptr, nullptr) != FALSE;
}

void Win32SessionSystem::close_handle(win::TokenHandle token) const { CloseHandle(to_handle<HANDLE>(token)); }

bool Win32SessionSystem::initiate_system_shutdown(std::uint32_t timeout_seconds, bool force_apps_closed,
                                                  bool reboot_after, std::uint32_t reason) const {
    return InitiateSystemShutdownExW(nullptr, nullptr, timeout_seconds, force_apps_closed, reboot_after,
                                     reason) != FALSE;
}

std::expected<void, win::Win32Error> Win32SessionSystem::abort_system_shutdown() const {
    if (AbortSystemShutdownW(nullptr)) return {};
    return std::unexpected(static_cast<win::Win32Error>(GetLastError()));
}

bool Win32SessionSystem::broadcast_setting_change(std::u16string_view area, std::uint32_t flags,
                                                  std::uint32_t timeout_ms) const {
    const std::wstring text = wide(area);
    DWORD_PTR result = 0;
    // The timeout applies to each top-level window in turn: with 100 ms, 20 windows that don't
    // respond can hold the caller for about 2 seconds.
    return SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(text.c_str()),
                               flags, timeout_ms, &result) != 0;
}

ObjectResult<win::DesktopWallpaper> Win32SessionSystem::create_desktop_wallpaper() const {
    ComPtr<IDesktopWallpaper> wallpaper;
    // COM must already be initialised on the calling thread, or this fails and the error is what
    // wrap receives.
    const HRESULT hr = CoCreateInstance(__uuidof(DesktopWallpaper), nullptr, CLSCTX_ALL,
                                        IID_PPV_ARGS(wallpaper.GetAddressOf()));
    return wrap<win::DesktopWallpaper, Win32DesktopWallpaper>(hr, std::move(wallpaper));
}

}  // namespace ostrel::platform::win32
