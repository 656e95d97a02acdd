#pragma once
// The part of user32 and DWM that the program's floating windows use beyond the window logic: the
// mouse buttons' state, the window under a point and its root, writing a window's extended style, and
// the system backdrop. Each call answers as the Windows function it stands for.
#include <cstdint>
#include <optional>

#include "ostrel-platform-windows/win/types.hpp"

namespace ostrel::platform::win {

// Virtual keys of the mouse buttons, for GetAsyncKeyState.
inline constexpr std::int32_t kVkLButton = 0x01;
inline constexpr std::int32_t kVkRButton = 0x02;
inline constexpr std::int32_t kVkMButton = 0x04;

// The extended styles that make a window let the mouse through, and the taskbar's one.
namespace ex_style {
inline constexpr std::uint32_t kTransparent = 0x00000020;
inline constexpr std::uint32_t kAppWindow = 0x00040000;
inline constexpr std::uint32_t kLayered = 0x00080000;
}  // namespace ex_style

// DWMWA_SYSTEMBACKDROP_TYPE values.
enum class SystemBackdrop : std::uint32_t { Auto = 0, None = 1, MainWindow = 2, TransientWindow = 3 };

class SurfaceSystem {
public:
    virtual ~SurfaceSystem() = default;

    // GetAsyncKeyState: the high bit is set while the key is down.
    virtual std::int16_t async_key_state(std::int32_t virtual_key) const = 0;
    // WindowFromPoint: the topmost visible window at the point that takes the mouse; none over nothing.
    virtual std::optional<Hwnd> window_from_point(Point point) const = 0;
    // GetAncestor(GA_ROOT); none for a window that does not exist.
    virtual std::optional<Hwnd> root_ancestor(Hwnd window) const = 0;
    // SetWindowLongPtrW(GWL_EXSTYLE): the style before, 0 on a failure. WS_EX_TOPMOST is not changed
    // this way, as on Windows.
    virtual std::uint32_t set_ex_style(Hwnd window, std::uint32_t style) const = 0;
    // DwmSetWindowAttribute(DWMWA_SYSTEMBACKDROP_TYPE): whether the call succeeded.
    virtual bool set_system_backdrop(Hwnd window, SystemBackdrop backdrop) const = 0;
};

}  // namespace ostrel::platform::win
