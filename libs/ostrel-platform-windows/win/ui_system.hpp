#pragma once
// The part of user32 by which the program runs a window of its own and talks to others: window
// classes with their procedures, creating and destroying windows, the message loop, timers, painting,
// the cursor, posted and sent messages, icons from the program's resources, the message box and the
// user's interface language. Each call answers as the Windows function it stands for.
#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>

#include "ostrel-platform-windows/win/gdi_system.hpp"
#include "ostrel-platform-windows/win/types.hpp"

namespace ostrel::platform::win {

using Hcursor = std::uint64_t;  // HCURSOR
using Hicon = std::uint64_t;    // HICON

class UiSystem;

// WNDPROC, handed the user32 it runs under (on Windows the procedure calls the functions directly).
// For WM_NCCREATE, `lparam` carries the creation parameter of CreateWindowExW itself (on Windows it
// sits in the CREATESTRUCTW that lParam points to).
using WindowProc = std::intptr_t (*)(const UiSystem& ui, Hwnd window, std::uint32_t message,
                                     std::uint64_t wparam, std::int64_t lparam);

// MSG.
struct Message {
    Hwnd window = 0;
    std::uint32_t message = 0;
    std::uint64_t wparam = 0;
    std::int64_t lparam = 0;
    bool operator==(const Message&) const = default;
};

// Window messages.
namespace wm {
inline constexpr std::uint32_t kNcCreate = 0x0081;
inline constexpr std::uint32_t kClose = 0x0010;
inline constexpr std::uint32_t kPaint = 0x000F;
inline constexpr std::uint32_t kSetIcon = 0x0080;
inline constexpr std::uint32_t kKeyDown = 0x0100;
inline constexpr std::uint32_t kTimer = 0x0113;
inline constexpr std::uint32_t kMouseMove = 0x0200;
inline constexpr std::uint32_t kLButtonUp = 0x0202;
}  // namespace wm

// WM_SETICON slots.
inline constexpr std::uint64_t kIconSmall = 0;
inline constexpr std::uint64_t kIconBig = 1;

// Virtual keys the program's windows answer to.
inline constexpr std::uint16_t kVkReturn = 0x0D;
inline constexpr std::uint16_t kVkEscape = 0x1B;
inline constexpr std::uint16_t kVkSpace = 0x20;

// Window styles.
inline constexpr std::uint32_t kWsPopup = 0x80000000;
// The cross cursor (IDC_CROSS).
inline constexpr std::uint32_t kIdcCross = 32515;
// GWLP_USERDATA.
inline constexpr std::int32_t kGwlpUserData = -21;

// MessageBoxW flags and answers.
inline constexpr std::uint32_t kMbYesNo = 0x00000004;
inline constexpr std::uint32_t kMbIconWarning = 0x00000030;
inline constexpr std::uint32_t kMbDefButton2 = 0x00000100;
inline constexpr std::int32_t kIdYes = 6;
inline constexpr std::int32_t kIdNo = 7;

// A packed mouse position in lParam: the signed 16-bit x in the low word, y in the next.
constexpr std::int64_t point_lparam(std::int32_t x, std::int32_t y) {
    return static_cast<std::int64_t>((static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16) |
                                     static_cast<std::uint16_t>(x));
}
constexpr Point lparam_point(std::int64_t lparam) {
    return Point{static_cast<std::int16_t>(lparam & 0xFFFF),
                 static_cast<std::int16_t>((lparam >> 16) & 0xFFFF)};
}

// WNDCLASSW with the fields the program sets.
struct WindowClass {
    std::u16string_view name;
    WindowProc procedure = nullptr;
    Hcursor cursor = 0;
};

// ICONINFO's bitmaps; whoever asked deletes both.
struct IconInfo {
    Hbitmap colour = 0;
    Hbitmap mask = 0;
};

class UiSystem {
public:
    virtual ~UiSystem() = default;

    // LoadCursorW(NULL, id).
    virtual std::optional<Hcursor> load_cursor(std::uint32_t id) const = 0;
    // RegisterClassW: the class atom, 0 when it fails (also when the class is already registered).
    virtual std::uint16_t register_class(const WindowClass& window_class) const = 0;
    // CreateWindowExW with no parent and no menu; WM_NCCREATE reaches the procedure before it returns.
    virtual std::optional<Hwnd> create_window(std::uint32_t ex_style, std::u16string_view class_name,
                                              std::u16string_view title, std::uint32_t style,
                                              const Rect& rect, std::int64_t create_param) const = 0;
    virtual bool destroy_window(Hwnd window) const = 0;
    virtual std::intptr_t set_window_long_ptr(Hwnd window, std::int32_t index, std::intptr_t value) const = 0;
    virtual std::intptr_t get_window_long_ptr(Hwnd window, std::int32_t index) const = 0;
    virtual std::intptr_t def_window_proc(Hwnd window, std::uint32_t message, std::uint64_t wparam,
                                          std::int64_t lparam) const = 0;

    virtual bool set_timer(Hwnd window, std::uint64_t id, std::uint32_t period_ms) const = 0;
    virtual bool kill_timer(Hwnd window, std::uint64_t id) const = 0;
    // GetMessageW for one window: above 0 with a message, 0 when the stream has ended (WM_QUIT), -1
    // on a failure.
    virtual std::int32_t get_message(Message& out, Hwnd window) const = 0;
    virtual bool translate_message(const Message& message) const = 0;
    // DispatchMessageW: the procedure's answer.
    virtual std::intptr_t dispatch_message(const Message& message) const = 0;

    // InvalidateRect for the whole client area.
    virtual bool invalidate_rect(Hwnd window, bool erase) const = 0;
    // BeginPaint and EndPaint; the context is the window's.
    virtual std::optional<Hdc> begin_paint(Hwnd window) const = 0;
    virtual bool end_paint(Hwnd window, Hdc dc) const = 0;
    virtual std::optional<Point> get_cursor_pos() const = 0;

    // PostMessageW: a failure answers GetLastError, 0 when Windows left none.
    virtual std::expected<void, Win32Error> post_message(Hwnd window, std::uint32_t message,
                                                         std::uint64_t wparam, std::int64_t lparam) const = 0;
    // SendMessageW.
    virtual std::intptr_t send_message(Hwnd window, std::uint32_t message, std::uint64_t wparam,
                                       std::int64_t lparam) const = 0;

    // LoadImageW(the program's own module, resource id, IMAGE_ICON, size, size, LR_DEFAULTCOLOR).
    virtual std::optional<Hicon> load_icon_resource(std::uint32_t resource, std::int32_t size) const = 0;
    virtual std::optional<IconInfo> get_icon_info(Hicon icon) const = 0;

    // MessageBoxW with no owner: the button chosen.
    virtual std::int32_t message_box(std::u16string_view text, std::u16string_view caption,
                                     std::uint32_t flags) const = 0;
    // GetUserDefaultUILanguage.
    virtual std::uint16_t user_default_ui_language() const = 0;
};

}  // namespace ostrel::platform::win
