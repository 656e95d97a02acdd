#pragma once
// The program's own windows and the messages between windows over the simulated desktop.
//
// The message loop hands out, in this order: a WM_PAINT while the window needs painting; the next
// message of the person's input script; a WM_TIMER when a timer is set, after waiting its period with
// the idle wait (tests advance the fake clock there); otherwise the end of the stream (0). Procedures
// are called with the desktop's lock let go, so they may call back in.
//
// A WM_CLOSE posted to another program's window closes it at once, after its scripted delay, or never.
#include <chrono>
#include <functional>
#include <string_view>
#include <vector>

#include "ostrel-platform-windows/sim/sim_desktop.hpp"
#include "ostrel-platform-windows/win/ui_system.hpp"

namespace ostrel::platform::sim {

namespace call {
inline constexpr std::string_view kLoadCursor = "LoadCursorW";
inline constexpr std::string_view kCreateWindowEx = "CreateWindowExW";
inline constexpr std::string_view kGetMessage = "GetMessageW";
inline constexpr std::string_view kPostMessage = "PostMessageW";  // subject: the window; code: last error
inline constexpr std::string_view kLoadImage = "LoadImageW";
inline constexpr std::string_view kGetIconInfo = "GetIconInfo";
inline constexpr std::string_view kGetCursorPos = "GetCursorPos";
}  // namespace call

// The buttons a MessageBoxW of these flags shows, left to right, as the answers they give; and the one
// it preselects (MB_DEFBUTTON1 to 4; one past the last button preselects the first).
std::vector<std::int32_t> message_box_buttons(std::uint32_t flags);
std::int32_t message_box_default_button(std::uint32_t flags);

class SimUi final : public win::UiSystem {
public:
    explicit SimUi(const SimDesktop& desktop) : desktop_(desktop) {}

    // --- scripting and the record ---
    // What the program's pumping window receives next, in order.
    void queue_input(std::vector<win::Message> messages);
    void set_idle_wait(std::function<void(std::chrono::milliseconds)> wait);
    void set_close_delay(win::Hwnd window, std::optional<std::chrono::milliseconds> delay);
    void set_message_box_answer(std::int32_t answer);
    // From now on the person answers each message box with its default button.
    void answer_message_boxes_with_default();
    void set_ui_language(std::uint16_t language);
    void set_icons_have_alpha(bool alpha);
    std::vector<MessageBoxShown> message_boxes() const;
    std::vector<win::Message> posted() const;
    // The icon a window shows in a WM_SETICON slot, and the pixel size it was loaded at.
    std::optional<win::Hicon> window_icon(win::Hwnd window, std::uint64_t slot) const;
    std::optional<std::int32_t> icon_size(win::Hicon icon) const;
    // Windows with procedures that still exist.
    std::size_t live_windows() const;

    // --- user32 ---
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

private:
    const SimDesktop& desktop_;
    // Set by the test before the program runs; read by the pumping thread.
    std::function<void(std::chrono::milliseconds)> idle_wait_;
};

}  // namespace ostrel::platform::sim
