#pragma once
// What the system knows about the windows on the screen: which top-level windows are application
// windows, which app a window belongs to, the monitors and their order, the window of a bound app, and
// the window the person was working in before they clicked one of the program's own surfaces. Every
// listing is read fresh; nothing is kept between calls.
#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel-engine/platform_ops.hpp"
#include "ostrel-platform-windows/systems.hpp"

namespace ostrel::platform {

// A visible top-level window with a title, and what its process says of itself.
struct TopLevelWindow {
    std::string title;
    std::optional<std::string> exe_path;
    std::optional<std::string> app_user_model_id;
    win::Hwnd handle = 0;
    bool operator==(const TopLevelWindow&) const = default;
};

// A running app as the listing finds it; `key` merges the windows of one app.
struct AppOfWindow {
    std::string key;  // "app:" and the lower-cased app id, or "path:" and the lower-cased program path
    engine::OpenApp app;
    bool operator==(const AppOfWindow&) const = default;
};

// The longest window walk of `find_target_window`, the foreground window included.
inline constexpr int kTargetWindowSearchLimit = 200;
// How often `wait_for_window` looks again.
inline constexpr std::chrono::milliseconds kWindowPollInterval{80};

// Every visible top-level window with a title, in z-order (topmost first).
engine::PlatformResult<std::vector<TopLevelWindow>> list_top_level_windows(const Systems& systems);
// Drops cloaked windows, windows whose rectangle cannot be read and windows `is_usable_window` refuses.
std::vector<TopLevelWindow> keep_usable_windows(const Systems& systems, std::vector<TopLevelWindow> windows);
// A non-empty rectangle, a class that is not the taskbar's or the desktop's, and not a tool window.
bool is_usable_window(const win::WindowSystem& windows, win::Hwnd window, const win::Rect& rect);
// `list_top_level_windows` followed by `keep_usable_windows`.
engine::PlatformResult<std::vector<TopLevelWindow>> usable_windows(const Systems& systems);

// The app a window belongs to; none for a window without a program path, for the program's own
// windows and for the shell's host processes.
std::optional<AppOfWindow> app_of_window(const TopLevelWindow& window, std::string_view own_exe_path);

// The program file name without its last extension (notepad for C:\Windows\notepad.exe).
std::optional<std::string> file_stem(std::string_view path);

// The listed monitor whose work area is that of the monitor the window is on (the nearest one).
std::optional<engine::MonitorRect> monitor_of_window(const win::WindowSystem& windows, win::Hwnd window,
                                                     std::span<const engine::MonitorRect> monitors);

// The monitors' work areas: the primary first, then top to bottom, then left to right.
engine::PlatformResult<std::vector<engine::MonitorRect>> enumerate_monitors(const win::WindowSystem& windows);
engine::PlatformResult<std::vector<engine::OpenWindow>> enumerate_open_windows(const Systems& systems,
                                                                               std::string_view own_exe_path);
engine::PlatformResult<std::vector<engine::OpenApp>> enumerate_open_apps(const Systems& systems,
                                                                         std::string_view own_exe_path);

// The title, trimmed and lower-cased, contains the display name, trimmed and lower-cased; a blank name
// names nothing.
bool title_names_app(std::string_view title, std::string_view display_name);

// The app's window: the first with its program path, else the first with its app id, else the one
// window whose title names it (several such windows are `WindowAmbiguous`).
engine::PlatformResult<std::optional<win::Hwnd>> find_window(const Systems& systems,
                                                             const engine::ResolvedApp& app);
// `find_window` every 80 ms until a window turns up or the limit has passed (`WindowNotFound`).
engine::PlatformResult<win::Hwnd> wait_for_window(const Systems& systems, const engine::ResolvedApp& app,
                                                  std::chrono::nanoseconds limit);
// Every usable window with the app's program path or app id, in z-order; titles are not looked at.
std::vector<win::Hwnd> collect_app_windows(const engine::ResolvedApp& app,
                                           std::span<const TopLevelWindow> usable);

// The window the person was working in: the first window from the foreground down that is visible,
// not minimised, titled, of another process than the program's own, usable and not cloaked.
std::optional<win::Hwnd> find_target_window(const Systems& systems);

}  // namespace ostrel::platform
