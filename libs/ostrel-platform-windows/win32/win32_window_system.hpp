/*
 * Passes the window interface's queries and changes on to user32 and DWM. The class declares no
 * data of its own and each override is const, so one instance can be shared through a const
 * reference, as window.cpp does with its Systems. Failure takes three forms: enum_windows and
 * set_window_pos carry a Win32Error, the optional results come back empty, and the calls with a
 * bool or plain value have nothing but that value to report with.
 */
#pragma once
// user32 and DWM themselves behind the window interface.
#include "ostrel-platform-windows/win/window_system.hpp"

namespace ostrel::platform::win32 {

class Win32WindowSystem final : public win::WindowSystem {
public:
    std::expected<std::vector<win::Hwnd>, win::Win32Error> enum_windows() const override;
    bool is_window(win::Hwnd window) const override;
    bool is_window_visible(win::Hwnd window) const override;
    bool is_iconic(win::Hwnd window) const override;
    bool is_zoomed(win::Hwnd window) const override;
    std::int32_t window_text_length(win::Hwnd window) const override;
    // The capacity counts UTF-16 units with the terminating NUL: window.cpp reads a title of 5
    // units with a capacity of 6.
    std::u16string window_text(win::Hwnd window, std::int32_t capacity) const override;
    std::u16string class_name(win::Hwnd window, std::int32_t capacity) const override;
    std::uint32_t window_process_id(win::Hwnd window) const override;
    std::uint32_t ex_style(win::Hwnd window) const override;
    std::optional<win::Rect> window_rect(win::Hwnd window) const override;
    std::optional<std::uint32_t> dwm_cloaked(win::Hwnd window) const override;
    std::optional<win::Rect> dwm_extended_frame_bounds(win::Hwnd window) const override;
    std::optional<win::Hwnd> foreground_window() const override;
    // Const speaks of this object alone; the call still changes the desktop.
    bool set_foreground_window(win::Hwnd window) const override;
    std::optional<win::Hwnd> get_window(win::Hwnd window, win::WindowRelation relation) const override;
    bool show_window(win::Hwnd window, win::ShowCommand command) const override;
    std::expected<void, win::Win32Error> set_window_pos(win::Hwnd window, win::Hwnd insert_after,
                                                        std::int32_t x, std::int32_t y, std::int32_t width,
                                                        std::int32_t height,
                                                        std::uint32_t flags) const override;
    std::optional<win::Hwnd> find_window(std::u16string_view class_name) const override;
    std::optional<win::Hwnd> find_child_window(win::Hwnd parent,
                                               std::u16string_view class_name) const override;
    std::optional<std::vector<win::Hmonitor>> enum_display_monitors() const override;
    std::optional<win::MonitorInfo> monitor_info(win::Hmonitor monitor) const override;
    std::optional<win::Hmonitor> monitor_from_window(win::Hwnd window) const override;
};

}  // namespace ostrel::platform::win32
