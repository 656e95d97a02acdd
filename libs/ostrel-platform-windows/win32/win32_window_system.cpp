/*
 * Answers questions about windows and monitors, and moves, shows or activates windows, by direct
 * calls to user32 and DWM. Handles and rectangles are converted on the way in and out, and nothing
 * is remembered between calls. Enumerations fill a vector through a callback, text is read into a
 * buffer of the caller's chosen capacity, and a null handle becomes an empty optional. A window of
 * another program can vanish between two calls, so an earlier answer does not guarantee that the
 * next call succeeds.
 */
#include "ostrel-platform-windows/win32/win32_window_system.hpp"

#include <dwmapi.h>

#include <cwchar>

#include "ostrel-platform-windows/win32/handles.hpp"

namespace ostrel::platform::win32 {
namespace {

std::optional<win::Hwnd> some_window(HWND window) {
    if (window == nullptr) return std::nullopt;
    return from_handle(window);
}

// The LPARAM carries the address of the caller's vector. That vector is a local, which works
// because the enumeration finishes before EnumWindows returns. Returning TRUE asks for the next
// window; FALSE would end the enumeration.
BOOL CALLBACK collect_window(HWND window, LPARAM into) {
    reinterpret_cast<std::vector<win::Hwnd>*>(into)->push_back(from_handle(window));
    return TRUE;
}

BOOL CALLBACK collect_monitor(HMONITOR monitor, HDC, LPRECT, LPARAM into) {
    reinterpret_cast<std::vector<win::Hmonitor>*>(into)->push_back(from_handle(monitor));
    return TRUE;
}

}  // namespace

// Covers top-level windows only. On failure the handles gathered so far are dropped and only the
// error is returned.
std::expected<std::vector<win::Hwnd>, win::Win32Error> Win32WindowSystem::enum_windows() const {
    std::vector<win::Hwnd> windows;
    if (!EnumWindows(collect_window, reinterpret_cast<LPARAM>(&windows)))
        return std::unexpected(GetLastError());
    return windows;
}

bool Win32WindowSystem::is_window(win::Hwnd window) const { return IsWindow(to_hwnd(window)) != FALSE; }

bool Win32WindowSystem::is_window_visible(win::Hwnd window) const {
    return IsWindowVisible(to_hwnd(window)) != FALSE;
}

bool Win32WindowSystem::is_iconic(win::Hwnd window) const { return IsIconic(to_hwnd(window)) != FALSE; }

bool Win32WindowSystem::is_zoomed(win::Hwnd window) const { return IsZoomed(to_hwnd(window)) != FALSE; }

std::int32_t Win32WindowSystem::window_text_length(win::Hwnd window) const {
    return GetWindowTextLengthW(to_hwnd(window));
}

// The capacity counts the terminating null, so a capacity of 5 reads the title Hello as Hell.
// Passing window_text_length plus 1 leaves room for the whole title. An empty title and a failed
// read both give an empty string.
std::u16string Win32WindowSystem::window_text(win::Hwnd window, std::int32_t capacity) const {
    if (capacity <= 0) return {};
    std::wstring buffer(static_cast<std::size_t>(capacity), L'\0');
    const int copied = GetWindowTextW(to_hwnd(window), buffer.data(), capacity);
    return utf16(buffer.data(), static_cast<std::size_t>(copied > 0 ? copied : 0));
}

// Follows the same capacity rule as window_text: one place is used by the terminating null, and a
// longer name is cut short.
std::u16string Win32WindowSystem::class_name(win::Hwnd window, std::int32_t capacity) const {
    if (capacity <= 0) return {};
    std::wstring buffer(static_cast<std::size_t>(capacity), L'\0');
    const int copied = GetClassNameW(to_hwnd(window), buffer.data(), capacity);
    return utf16(buffer.data(), static_cast<std::size_t>(copied > 0 ? copied : 0));
}

std::uint32_t Win32WindowSystem::window_process_id(win::Hwnd window) const {
    DWORD pid = 0;
    // The return value is the thread id, and 0 there means the window does not exist.
    if (GetWindowThreadProcessId(to_hwnd(window), &pid) == 0) return 0;
    return pid;
}

std::uint32_t Win32WindowSystem::ex_style(win::Hwnd window) const {
    return static_cast<std::uint32_t>(GetWindowLongPtrW(to_hwnd(window), GWL_EXSTYLE));
}

std::optional<win::Rect> Win32WindowSystem::window_rect(win::Hwnd window) const {
    RECT rect{};
    if (!GetWindowRect(to_hwnd(window), &rect)) return std::nullopt;
    return from_rect(rect);
}

// An answer of 0 means the window is not cloaked, which differs from the empty optional of a
// failed query.
std::optional<std::uint32_t> Win32WindowSystem::dwm_cloaked(win::Hwnd window) const {
    DWORD cloaked = 0;
    if (FAILED(DwmGetWindowAttribute(to_hwnd(window), DWMWA_CLOAKED, &cloaked, sizeof cloaked)))
        return std::nullopt;
    return cloaked;
}

// These are the visible edges. window_rect can be larger, because it also counts the invisible
// resize borders.
std::optional<win::Rect> Win32WindowSystem::dwm_extended_frame_bounds(win::Hwnd window) const {
    RECT rect{};
    if (FAILED(DwmGetWindowAttribute(to_hwnd(window), DWMWA_EXTENDED_FRAME_BOUNDS, &rect, sizeof rect)))
        return std::nullopt;
    return from_rect(rect);
}

// Empty when no window has the foreground, which happens briefly while activation moves from one
// window to another.
std::optional<win::Hwnd> Win32WindowSystem::foreground_window() const {
    return some_window(GetForegroundWindow());
}

// Windows limits which processes may take the foreground, so false can be a refusal even for a
// valid window.
bool Win32WindowSystem::set_foreground_window(win::Hwnd window) const {
    return SetForegroundWindow(to_hwnd(window)) != FALSE;
}

std::optional<win::Hwnd> Win32WindowSystem::get_window(win::Hwnd window, win::WindowRelation relation) const {
    return some_window(GetWindow(to_hwnd(window), static_cast<UINT>(relation)));
}

// The result tells whether the window was visible before the call, not whether the command worked:
// showing a hidden window returns false.
bool Win32WindowSystem::show_window(win::Hwnd window, win::ShowCommand command) const {
    return ShowWindow(to_hwnd(window), static_cast<int>(command)) != FALSE;
}

std::expected<void, win::Win32Error> Win32WindowSystem::set_window_pos(win::Hwnd window,
                                                                       win::Hwnd insert_after, std::int32_t x,
                                                                       std::int32_t y, std::int32_t width,
                                                                       std::int32_t height,
                                                                       std::uint32_t flags) const {
    // SetWindowPos need not set the last error when it fails; a stale one must not be taken for it.
    SetLastError(ERROR_SUCCESS);
    if (SetWindowPos(to_hwnd(window), to_hwnd(insert_after), x, y, width, height, flags)) return {};
    return std::unexpected(GetLastError());
}

std::optional<win::Hwnd> Win32WindowSystem::find_window(std::u16string_view class_name) const {
    return some_window(FindWindowW(wide(class_name).c_str(), nullptr));
}

// Looks at direct children only. The null second argument starts the search at the first child, so
// with several matches the first in Z order is returned.
std::optional<win::Hwnd> Win32WindowSystem::find_child_window(win::Hwnd parent,
                                                              std::u16string_view class_name) const {
    return some_window(FindWindowExW(to_hwnd(parent), nullptr, wide(class_name).c_str(), nullptr));
}

std::optional<std::vector<win::Hmonitor>> Win32WindowSystem::enum_display_monitors() const {
    std::vector<win::Hmonitor> monitors;
    if (!EnumDisplayMonitors(nullptr, nullptr, collect_monitor, reinterpret_cast<LPARAM>(&monitors)))
        return std::nullopt;
    return monitors;
}

std::optional<win::MonitorInfo> Win32WindowSystem::monitor_info(win::Hmonitor monitor) const {
    MONITORINFOEXW info{};
    // The size tells Windows that this is the extended structure; with the size of the plain
    // MONITORINFO the device name would not be filled in.
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(to_handle<HMONITOR>(monitor), &info)) return std::nullopt;
    return win::MonitorInfo{.monitor = from_rect(info.rcMonitor),
                            .work = from_rect(info.rcWork),
                            .flags = static_cast<std::uint32_t>(info.dwFlags),
                            .device = utf16(info.szDevice, wcsnlen(info.szDevice, CCHDEVICENAME))};
}

std::optional<win::Hmonitor> Win32WindowSystem::monitor_from_window(win::Hwnd window) const {
    // A window that lies outside all monitors still gets the nearest one instead of an empty
    // result.
    const HMONITOR monitor = MonitorFromWindow(to_hwnd(window), MONITOR_DEFAULTTONEAREST);
    if (monitor == nullptr) return std::nullopt;
    return from_handle(monitor);
}

}  // namespace ostrel::platform::win32
