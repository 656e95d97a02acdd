/*
 * Passes each call to user32 or DWM and turns the reply into the interface's types. Null window
 * handles become an empty optional, while a failed style change comes back as 0 and a failed DWM
 * call as false. No state is kept between calls.
 */
#include "ostrel-platform-windows/win32/win32_surfaces.hpp"

#include <windows.h>
// After windows.h, which it needs.
#include <dwmapi.h>

#include "ostrel-platform-windows/win32/declare/dwm_backdrop.hpp"
#include "ostrel-platform-windows/win32/handles.hpp"

namespace ostrel::platform::win32 {
namespace {

std::optional<win::Hwnd> handle_of(HWND window) {
    if (!window) return std::nullopt;
    return from_handle(window);
}

}  // namespace

// The high bit of the 16-bit answer marks a key that is down, so through the signed type a held
// key reads as negative.
std::int16_t Win32Surfaces::async_key_state(std::int32_t virtual_key) const {
    return static_cast<std::int16_t>(GetAsyncKeyState(virtual_key));
}

std::optional<win::Hwnd> Win32Surfaces::window_from_point(win::Point point) const {
    return handle_of(WindowFromPoint(POINT{point.x, point.y}));
}

std::optional<win::Hwnd> Win32Surfaces::root_ancestor(win::Hwnd window) const {
    return handle_of(GetAncestor(to_hwnd(window), GA_ROOT));
}

std::uint32_t Win32Surfaces::set_ex_style(win::Hwnd window, std::uint32_t style) const {
    // A style of 0 before is an answer too; only the last error tells it from a failure.
    SetLastError(ERROR_SUCCESS);
    const LONG_PTR before = SetWindowLongPtrW(to_hwnd(window), GWL_EXSTYLE, static_cast<LONG_PTR>(style));
    if (before == 0 && GetLastError() != ERROR_SUCCESS) return 0;
    return static_cast<std::uint32_t>(before);
}

// A Windows that does not know the attribute answers with a failure code, which becomes false
// here.
bool Win32Surfaces::set_system_backdrop(win::Hwnd window, win::SystemBackdrop backdrop) const {
    const DWORD value = static_cast<DWORD>(backdrop);
    return SUCCEEDED(
        DwmSetWindowAttribute(to_hwnd(window), declare::kDwmwaSystemBackdropType, &value, sizeof value));
}

}  // namespace ostrel::platform::win32
