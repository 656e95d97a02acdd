#pragma once
// The plain records the application shell speaks in: errors, geometry in physical pixels, window
// events, the tray, global shortcuts and dialogs.
#include <cstdint>
#include <expected>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "config/icons.hpp"
#include "ostrel-core/support/error_variant.hpp"

namespace ostrel::desktop::shell {

using config::RgbaImage;

enum class ShellErrorKind : std::uint8_t {
    Refused,   // the shell, the system under it or a peer refused the call
    TimedOut,  // a peer gave no answer within its time limit
};

namespace shell_error {
struct Refused {
    std::string message;
    bool operator==(const Refused&) const = default;
};
struct TimedOut {
    std::string message;
    bool operator==(const TimedOut&) const = default;
};
}  // namespace shell_error

// The shell's own refusal: a variant of the cases whose kind is the variant index. Each case carries
// the message a caller logs or a page sees.
struct ShellError : core::ErrorVariant<ShellErrorKind, shell_error::Refused, shell_error::TimedOut> {
    using ErrorVariant::ErrorVariant;

    bool timed_out() const { return is<shell_error::TimedOut>(); }

    const std::string& message() const {
        return std::visit([](const auto& e) -> const std::string& { return e.message; }, value);
    }

    bool operator==(const ShellError&) const = default;
};

// "TimedOut(no answer from … in time)": for test output.
void PrintTo(const ShellError& error, std::ostream* os);
template <class T>
using ShellResult = std::expected<T, ShellError>;

struct PhysicalSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    friend bool operator==(const PhysicalSize&, const PhysicalSize&) = default;
};

struct PhysicalPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const PhysicalPosition&, const PhysicalPosition&) = default;
};

struct ScreenRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool contains(PhysicalPosition p) const {
        return p.x >= left && p.y >= top && std::int64_t{p.x} < std::int64_t{left} + width &&
               std::int64_t{p.y} < std::int64_t{top} + height;
    }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

struct MonitorInfo {
    std::string name;
    ScreenRect bounds;
    ScreenRect work_area;
    double scale_factor = 1.0;
    friend bool operator==(const MonitorInfo&, const MonitorInfo&) = default;
};

enum class Theme : std::uint8_t { Light, Dark };

// A window's handle as the system would give it; stable while the window exists.
using NativeHandle = std::uint64_t;

// ---- Window events, delivered on the main thread ----

enum class WindowEventKind : std::uint8_t {
    CloseRequested,
    Destroyed,
    Focused,
    ScaleFactorChanged,
    Moved,
    Resized
};

class WindowEvent {
public:
    static WindowEvent close_requested() { return WindowEvent(WindowEventKind::CloseRequested); }
    static WindowEvent destroyed() { return WindowEvent(WindowEventKind::Destroyed); }
    static WindowEvent focused(bool gained) {
        WindowEvent e(WindowEventKind::Focused);
        e.focused_ = gained;
        return e;
    }
    static WindowEvent scale_factor_changed(double scale) {
        WindowEvent e(WindowEventKind::ScaleFactorChanged);
        e.scale_factor_ = scale;
        return e;
    }
    static WindowEvent moved() { return WindowEvent(WindowEventKind::Moved); }
    static WindowEvent resized() { return WindowEvent(WindowEventKind::Resized); }

    WindowEventKind kind() const { return kind_; }
    bool gained_focus() const { return focused_; }         // Focused
    double scale_factor() const { return scale_factor_; }  // ScaleFactorChanged
    // Only for CloseRequested: keeps the window; the shell then destroys nothing.
    void prevent_close() { close_prevented_ = true; }
    bool close_prevented() const { return close_prevented_; }

private:
    explicit WindowEvent(WindowEventKind kind) : kind_(kind) {}
    WindowEventKind kind_;
    bool focused_ = false;
    bool close_prevented_ = false;
    double scale_factor_ = 1.0;
};

using WindowEventHandler = std::function<void(std::string_view label, WindowEvent& event)>;

// ---- Tray ----

struct TrayMenuItem {
    std::string id;
    std::string label;
    friend bool operator==(const TrayMenuItem&, const TrayMenuItem&) = default;
};

enum class MouseButton : std::uint8_t { Left, Right, Middle };
enum class ButtonState : std::uint8_t { Up, Down };
enum class TrayEventKind : std::uint8_t { Click, DoubleClick, Enter, Move, Leave };

struct TrayIconEvent {
    TrayEventKind kind = TrayEventKind::Click;
    MouseButton button = MouseButton::Left;
    ButtonState state = ButtonState::Up;
    PhysicalPosition position;
};

struct TrayDefinition {
    std::string id;
    std::string tooltip;
    RgbaImage icon;
    std::vector<TrayMenuItem> menu;
    bool show_menu_on_left_click = true;
    std::function<void(std::string_view item_id)> on_menu_item;
    std::function<void(const TrayIconEvent&)> on_icon_event;
};

// ---- Global shortcuts ----

enum class ShortcutState : std::uint8_t { Pressed, Released };
using ShortcutHandler = std::function<void(std::string_view accelerator, ShortcutState state)>;

// ---- Dialogs ----

struct FileFilter {
    std::string name;
    std::vector<std::string> extensions;
    friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

struct OpenDialogOptions {
    std::string title;
    bool directory = false;
    bool multiple = false;
    std::vector<FileFilter> filters;
    std::optional<std::string> default_path;
    friend bool operator==(const OpenDialogOptions&, const OpenDialogOptions&) = default;
};

struct SaveDialogOptions {
    std::string title;
    std::vector<FileFilter> filters;
    std::optional<std::string> default_path;
    friend bool operator==(const SaveDialogOptions&, const SaveDialogOptions&) = default;
};

enum class MessageKind : std::uint8_t { Info, Warning, Error };
enum class MessageButtons : std::uint8_t { Ok, OkCancel, YesNo };
enum class MessageAnswer : std::uint8_t { Ok, Cancel, Yes, No };

struct MessageDialogOptions {
    std::string title;
    std::string message;
    MessageKind kind = MessageKind::Info;
    MessageButtons buttons = MessageButtons::Ok;
    bool default_no = false;  // Cancel or No is the default button
    friend bool operator==(const MessageDialogOptions&, const MessageDialogOptions&) = default;
};

// The chosen paths (one unless `multiple`), or none when the person cancelled.
using OpenDialogDone = std::function<void(std::optional<std::vector<std::string>>)>;
using SaveDialogDone = std::function<void(std::optional<std::string>)>;
using MessageDialogDone = std::function<void(MessageAnswer)>;

// ---- Single instance ----

// A later start's command line (program path first) and working folder.
using SecondInstanceHandler = std::function<void(std::vector<std::string> argv, std::string cwd)>;

}  // namespace ostrel::desktop::shell
