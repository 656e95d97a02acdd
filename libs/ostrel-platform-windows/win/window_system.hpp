#pragma once
// The part of user32 and DWM the window logic uses: top-level windows in z-order, their properties,
// foreground and placement, and the monitors. Each call answers as the Windows function it stands
// for, including how it fails; the object holds no state of its own and may be called from any thread.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel-platform-windows/win/types.hpp"

namespace ostrel::platform::win {

// MONITORINFOEXW.
struct MonitorInfo {
    Rect monitor{};
    Rect work{};
    std::uint32_t flags = 0;  // kMonitorInfoPrimary
    std::u16string device{};  // the GDI device name, such as \\.\DISPLAY1
    bool operator==(const MonitorInfo&) const = default;
};

class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // EnumWindows: every top-level window, topmost first; the error is the last error of a failed pass.
    virtual std::expected<std::vector<Hwnd>, Win32Error> enum_windows() const = 0;
    virtual bool is_window(Hwnd window) const = 0;
    virtual bool is_window_visible(Hwnd window) const = 0;
    virtual bool is_iconic(Hwnd window) const = 0;
    virtual bool is_zoomed(Hwnd window) const = 0;
    // GetWindowTextLengthW: 0 for no text or a failure.
    virtual std::int32_t window_text_length(Hwnd window) const = 0;
    // GetWindowTextW into a buffer of `capacity` units, the NUL included: the units copied.
    virtual std::u16string window_text(Hwnd window, std::int32_t capacity) const = 0;
    // GetClassNameW into a buffer of `capacity` units: the name, cut to fit; empty on a failure.
    virtual std::u16string class_name(Hwnd window, std::int32_t capacity) const = 0;
    // GetWindowThreadProcessId: the owning process id, 0 when it cannot be told.
    virtual std::uint32_t window_process_id(Hwnd window) const = 0;
    // GetWindowLongPtrW(GWL_EXSTYLE).
    virtual std::uint32_t ex_style(Hwnd window) const = 0;
    // GetWindowRect; none when the call fails.
    virtual std::optional<Rect> window_rect(Hwnd window) const = 0;
    // DwmGetWindowAttribute(DWMWA_CLOAKED); none when the attribute cannot be read.
    virtual std::optional<std::uint32_t> dwm_cloaked(Hwnd window) const = 0;
    // DwmGetWindowAttribute(DWMWA_EXTENDED_FRAME_BOUNDS): the visible frame, without the invisible
    // resize borders; none when the attribute cannot be read.
    virtual std::optional<Rect> dwm_extended_frame_bounds(Hwnd window) const = 0;

    // GetForegroundWindow; none when no window is in front.
    virtual std::optional<Hwnd> foreground_window() const = 0;
    // SetForegroundWindow: whether Windows accepted the request. The foreground may change later, or
    // not at all, even when it did.
    virtual bool set_foreground_window(Hwnd window) const = 0;
    // GetWindow with GW_HWNDNEXT or GW_HWNDPREV.
    virtual std::optional<Hwnd> get_window(Hwnd window, WindowRelation relation) const = 0;
    // ShowWindow: whether the window was visible before.
    virtual bool show_window(Hwnd window, ShowCommand command) const = 0;
    // SetWindowPos. A failure answers the last error, which is 0 when Windows left none.
    virtual std::expected<void, Win32Error> set_window_pos(Hwnd window, Hwnd insert_after, std::int32_t x,
                                                           std::int32_t y, std::int32_t width,
                                                           std::int32_t height,
                                                           std::uint32_t flags) const = 0;
    // FindWindowW(class, NULL): the first top-level window of that class in z-order.
    virtual std::optional<Hwnd> find_window(std::u16string_view class_name) const = 0;
    // FindWindowExW(parent, NULL, class, NULL): the first child of that class.
    virtual std::optional<Hwnd> find_child_window(Hwnd parent, std::u16string_view class_name) const = 0;

    // EnumDisplayMonitors over the whole virtual screen; none when the call fails.
    virtual std::optional<std::vector<Hmonitor>> enum_display_monitors() const = 0;
    // GetMonitorInfoW (MONITORINFOEXW); none when the call fails.
    virtual std::optional<MonitorInfo> monitor_info(Hmonitor monitor) const = 0;
    // MonitorFromWindow(MONITOR_DEFAULTTONEAREST); none when no monitor answers.
    virtual std::optional<Hmonitor> monitor_from_window(Hwnd window) const = 0;
};

}  // namespace ostrel::platform::win
