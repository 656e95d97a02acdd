#pragma once
// The user32 of the program's own windows behind the UI interface.
//
// A class's procedure has the interface's shape (it is handed the user32 it runs under), so the class
// is registered with one forwarding procedure of this file, which finds the class's own procedure by
// the class atom and calls it with the process's one Win32Ui; for WM_NCCREATE it passes the creation
// parameter itself, and hands the real CREATESTRUCTW back to DefWindowProcW when the procedure asks
// for the default. Classes, once registered, stay for the life of the process.
#include "ostrel-platform-windows/win/ui_system.hpp"

namespace ostrel::platform::win32 {

class Win32Ui final : public win::UiSystem {
public:
    std::optional<win::Hcursor> load_cursor(std::uint32_t id) const override;
    std::uint16_t register_class(const win::WindowClass& window_class) const override;
    std::optional<win::Hwnd> create_window(std::uint32_t ex_style, std::u16string_view class_name,
                                           std::u16string_view title, std::uint32_t style,
                                           const win::Rect& rect, std::int64_t create_param) const override;
    bool destroy_window(win::Hwnd window) const override;
    std::intptr_t set_window_long_ptr(win::Hwnd window, std::int32_t index,
                                      std::intptr_t value) const override;
    std::intptr_t get_window_long_ptr(win::Hwnd window, std::int32_t index) const override;
    std::intptr_t def_window_proc(win::Hwnd window, std::uint32_t message, std::uint64_t wparam,
                                  std::int64_t lparam) const override;
    bool set_timer(win::Hwnd window, std::uint64_t id, std::uint32_t period_ms) const override;
    bool kill_timer(win::Hwnd window, std::uint64_t id) const override;
    std::int32_t get_message(win::Message& out, win::Hwnd window) const override;
    bool translate_message(const win::Message& message) const override;
    std::intptr_t dispatch_message(const win::Message& message) const override;
    bool invalidate_rect(win::Hwnd window, bool erase) const override;
    // The paint's PAINTSTRUCT is kept from BeginPaint to its EndPaint, by window.
    std::optional<win::Hdc> begin_paint(win::Hwnd window) const override;
    bool end_paint(win::Hwnd window, win::Hdc dc) const override;
    std::optional<win::Point> get_cursor_pos() const override;
    std::expected<void, win::Win32Error> post_message(win::Hwnd window, std::uint32_t message,
                                                      std::uint64_t wparam,
                                                      std::int64_t lparam) const override;
    std::intptr_t send_message(win::Hwnd window, std::uint32_t message, std::uint64_t wparam,
                               std::int64_t lparam) const override;
    std::optional<win::Hicon> load_icon_resource(std::uint32_t resource, std::int32_t size) const override;
    std::optional<win::IconInfo> get_icon_info(win::Hicon icon) const override;
    std::int32_t message_box(std::u16string_view text, std::u16string_view caption,
                             std::uint32_t flags) const override;
    std::uint16_t user_default_ui_language() const override;
};

}  // namespace ostrel::platform::win32
