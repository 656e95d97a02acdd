#pragma once
// The program's static configuration: its identity, the four window definitions, the webview
// arguments, the pages' security policy, where the pages come from, and the package icon files.
// Everything here is a constant of the program; any thread may read it without a lock.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace ostrel::desktop::config {

inline constexpr std::string_view kProductName = "KESTOVAN";
inline constexpr std::string_view kVersion = "1.3.2";
inline constexpr std::string_view kIdentifier = "com.ostrel.desktop";
// The QA flavour carries an identifier of its own; the setup routine tells the two apart by it.
inline constexpr std::string_view kQaIdentifier = "com.ostrel.controlsqa";

// Kept as data: each window would hand it to the webview as its additional browser arguments. The
// webview of this machine is a browser started apart, so nothing passes it on here (and one of its
// switches turns a protection off, which no launcher of ours should copy).
inline constexpr std::string_view kWebviewArguments =
    "--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection "
    "--enable-features=NetworkServiceInProcess2 --process-per-site --disable-gpu";

inline constexpr std::string_view kContentSecurityPolicy =
    "default-src 'self'; img-src 'self' asset: http://asset.localhost data:; style-src 'self' "
    "'unsafe-inline'; "
    "script-src 'self'";

// During development the pages come from the page build's development server.
inline constexpr std::string_view kDevelopmentPagesUrl = "http://localhost:1420/";
// In a release build they are the page build's output, relative to the native project folder.
inline constexpr std::string_view kReleasePagesFolder = "../dist";

inline constexpr auto kPackageIcons = std::to_array<std::string_view>(
    {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns", "icons/icon.ico"});

struct LogicalSize {
    double width = 0;
    double height = 0;
    friend bool operator==(const LogicalSize&, const LogicalSize&) = default;
};

struct WindowDefinition {
    std::string_view label;
    std::string_view page;  // the embedded page the window loads
    std::string_view title;
    LogicalSize size;
    std::optional<LogicalSize> min_size;
    std::optional<LogicalSize> max_size;
    bool create_at_start = false;
    bool visible = false;
    bool focus = false;
    bool center = false;
    bool resizable = false;
    bool maximizable = false;
    bool minimizable = false;
    bool decorations = false;
    bool transparent = false;
    bool shadow = false;
    bool always_on_top = false;
    bool skip_taskbar = false;
    bool drag_drop = false;  // the shell's own file-drop handling
    // The same in every window.
    bool closable = true;
    bool focusable = true;
    std::string_view webview_arguments = kWebviewArguments;
};

// In this order: main, bar, panel, popup.
std::span<const WindowDefinition> window_definitions();
// The definition with this label, or none.
const WindowDefinition* find_window_definition(std::string_view label);
// True for the four labels.
bool is_window_label(std::string_view label);

}  // namespace ostrel::desktop::config
