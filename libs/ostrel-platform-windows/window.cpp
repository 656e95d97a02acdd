/*
 * Finds the top-level windows that belong to apps, tells which app each one is and places them on
 * monitors. A raw list of visible, titled windows is narrowed to usable ones, and app listing,
 * window listing and window search all start from that; waiting repeats the search until a
 * deadline. find_target_window instead walks down from the foreground window with similar tests.
 * Each result is a snapshot, and windows may vanish between two calls, so a failed read about one
 * window skips it or leaves a field empty. Errors are kept for failed enumerations, an ambiguous
 * title and an expired wait.
 */
#include "ostrel-platform-windows/window.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <limits>

#include "ostrel-core/support/overloaded.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-core/text/ascii.hpp"
#include "ostrel-core/text/unicode.hpp"
#include "ostrel-platform-windows/path_text.hpp"
#include "ostrel-platform-windows/unicode_case.hpp"
#include "ostrel-platform-windows/utf16.hpp"

namespace ostrel::platform {
namespace {

namespace pe = engine::platform_error;
namespace op = engine::operation_text;

constexpr std::uint32_t kImagePathCapacity = 512;
constexpr std::uint32_t kMaxAppIdLength = 4096;  // units, the NUL included
// Ample for the class names compared below, the longest being 22 units. A longer name that gets
// cut to the buffer still equals none of them.
constexpr std::int32_t kClassNameCapacity = 64;
// The highest index that fits the uint8_t of MonitorRect::index.
constexpr std::size_t kMaxMonitorIndex = 255;

constexpr std::array<std::u16string_view, 4> kShellClasses = {u"Shell_TrayWnd", u"Shell_SecondaryTrayWnd",
                                                              u"Progman", u"WorkerW"};
// Processes that host other programs' windows; their windows belong to no app of their own.
constexpr std::array<std::string_view, 4> kHostStems = {"ApplicationFrameHost", "StartMenuExperienceHost",
                                                        "ShellExperienceHost", "SearchHost"};

std::optional<std::string> read_image_path(const win::ProcessSystem& processes, win::ProcessHandle process) {
    auto path = processes.query_full_process_image_name(process, kImagePathCapacity);
    if (!path) return std::nullopt;
    return from_utf16(*path);
}

// GetApplicationUserModelId is asked twice: once for the length, once with a buffer of that length.
std::optional<std::string> read_app_user_model_id(const win::ProcessSystem& processes,
                                                  win::ProcessHandle process) {
    std::uint32_t length = 0;
    // An empty buffer must be answered with "insufficient buffer" and a length. A process without
    // an app id answers with another code, which ends the lookup here.
    if (processes.application_user_model_id(process, length, {}) != win::kErrorInsufficientBuffer)
        return std::nullopt;
    // Checked before the allocation, so an implausible length never sizes the buffer.
    if (length < 1 || length > kMaxAppIdLength) return std::nullopt;
    std::u16string buffer(length, u'\0');
    std::uint32_t written = length;
    if (processes.application_user_model_id(process, written, buffer) != win::kErrorSuccess)
        return std::nullopt;
    // Cuts at the first NUL: "abc" is reported as length 4, the NUL is found at 3 and three units
    // remain. Without a NUL, find gives npos, and min turns that into the full size, so nothing is
    // cut.
    buffer.resize(std::min<std::size_t>(buffer.find(u'\0'), buffer.size()));
    return from_utf16(buffer);
}

bool is_cloaked(const win::WindowSystem& windows, win::Hwnd window) {
    // A window whose cloaked state cannot be read counts as shown.
    const auto cloaked = windows.dwm_cloaked(window);
    return cloaked && *cloaked != 0;
}

// Step 1 and 2 of matching a window to an app: its program path, or its app id.
bool window_runs_target(const TopLevelWindow& window, const engine::AppTarget& target,
                        std::string_view lowered_path) {
    // The caller folds the target path once with lowered_target_path and passes it in, so only the
    // window's path is folded per window. For an AppsFolder target that argument is ignored.
    return std::visit(core::Overloaded{
                          [&](const engine::app_target::Path&) {
                              return window.exe_path && lower_case(*window.exe_path) == lowered_path;
                          },
                          [&](const engine::app_target::AppsFolder& folder) {
                              // Keeps what follows the last backslash: "x\y!z" gives "y!z".
                              // Without a backslash npos + 1 wraps to 0 and the whole id is kept.
                              const std::string_view id =
                                  std::string_view(folder.id).substr(folder.id.find_last_of('\\') + 1);
                              // An empty id would equal an empty id read from a window, so it is
                              // refused. The comparison is exact, unlike that of paths.
                              return !id.empty() && window.app_user_model_id == id;
                          },
                      },
                      target);
}

std::string lowered_target_path(const engine::AppTarget& target) {
    const auto* path = std::get_if<engine::app_target::Path>(&target);
    return path ? lower_case(path->path) : std::string();
}

}  // namespace

engine::PlatformResult<std::vector<TopLevelWindow>> list_top_level_windows(const Systems& systems) {
    const win::WindowSystem& ws = systems.windows;
    auto handles = ws.enum_windows();
    if (!handles)
        return std::unexpected(engine::PlatformError(
            pe::Unexpected{std::string(op::kReadOpenApps),
                           fmt::format("EnumWindows failed: win32 error {}", handles.error())}));
    std::vector<TopLevelWindow> out;
    for (const win::Hwnd h : *handles) {
        if (!ws.is_window_visible(h)) continue;
        const std::int32_t length = ws.window_text_length(h);
        // Untitled windows are left out, as is one whose length could not be read.
        if (length <= 0) continue;
        // One more unit makes room for the NUL. The title can change after its length was read,
        // hence the second check for empty text.
        const std::u16string text = ws.window_text(h, length + 1);
        if (text.empty()) continue;
        TopLevelWindow window{
            .title = from_utf16(text), .exe_path = {}, .app_user_model_id = {}, .handle = h};
        if (const std::uint32_t pid = ws.window_process_id(h); pid != 0) {
            // A process that cannot be opened, such as one with higher rights, does not drop its
            // window: it stays listed by title without path or app id, and find_window can still
            // match it by name. The handle stays open for both reads and is closed after them.
            if (const auto process = systems.processes.open_process(pid)) {
                window.exe_path = read_image_path(systems.processes, *process);
                window.app_user_model_id = read_app_user_model_id(systems.processes, *process);
                (void)systems.processes.close_handle(*process);
            }
        }
        out.push_back(std::move(window));
    }
    return out;
}

// Refuses empty or inverted rectangles, the taskbar and desktop classes, and tool windows. The
// caller supplies the rectangle, and testing it first spares two system calls for windows without
// an area.
bool is_usable_window(const win::WindowSystem& windows, win::Hwnd window, const win::Rect& rect) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) return false;
    const std::u16string class_name = windows.class_name(window, kClassNameCapacity);
    if (std::find(kShellClasses.begin(), kShellClasses.end(), class_name) != kShellClasses.end())
        return false;
    return (windows.ex_style(window) & win::ex_style::kToolWindow) == 0;
}

std::vector<TopLevelWindow> keep_usable_windows(const Systems& systems, std::vector<TopLevelWindow> windows) {
    const win::WindowSystem& ws = systems.windows;
    std::erase_if(windows, [&](const TopLevelWindow& w) {
        // Cloaked windows, such as those on another virtual desktop, still count as visible to
        // user32, so the earlier visibility test does not remove them.
        if (is_cloaked(ws, w.handle)) return true;
        const auto rect = ws.window_rect(w.handle);
        return !rect || !is_usable_window(ws, w.handle, *rect);
    });
    return windows;
}

// Minimised windows are not filtered out here: find_window can return one, and
// enumerate_open_windows drops them itself.
engine::PlatformResult<std::vector<TopLevelWindow>> usable_windows(const Systems& systems) {
    OSTREL_TRY(all, list_top_level_windows(systems));
    return keep_usable_windows(systems, std::move(all));
}

std::optional<std::string> file_stem(std::string_view path) {
    const auto name = file_name_of(path);
    if (!name) return std::nullopt;
    const std::size_t dot = name->rfind('.');
    // A name without a dot, or with its only dot in front, is kept whole: ".cfg" stays ".cfg",
    // while "tool.v2.exe" loses just its last part and gives "tool.v2".
    if (dot == std::string_view::npos || dot == 0) return std::string(*name);
    return std::string(name->substr(0, dot));
}

// Gives the app to show for a window and a key under which windows of the same app meet. No app
// results for a window without a known path, for this program's own windows and for the host
// processes, even if a host has an app id.
std::optional<AppOfWindow> app_of_window(const TopLevelWindow& window, std::string_view own_exe_path) {
    if (!window.exe_path) return std::nullopt;
    if (core::equals_ascii_ci(*window.exe_path, own_exe_path)) return std::nullopt;
    auto stem = file_stem(*window.exe_path);
    if (!stem) return std::nullopt;
    for (std::string_view host : kHostStems)
        if (core::equals_ascii_ci(*stem, host)) return std::nullopt;
    // The app id goes before the path, since several apps can run from one executable. Only the
    // key is lower-cased; the target keeps its spelling because window_runs_target compares ids
    // exactly. The "app:" and "path:" prefixes keep the two kinds of key apart.
    if (window.app_user_model_id && !window.app_user_model_id->empty())
        return AppOfWindow{"app:" + lower_case(*window.app_user_model_id),
                           engine::OpenApp{*stem, engine::app_target::AppsFolder{*window.app_user_model_id}}};
    return AppOfWindow{"path:" + lower_case(*window.exe_path),
                       engine::OpenApp{*stem, engine::app_target::Path{*window.exe_path}}};
}

engine::PlatformResult<std::vector<engine::MonitorRect>> enumerate_monitors(
    const win::WindowSystem& windows) {
    const auto handles = windows.enum_display_monitors();
    if (!handles)
        return std::unexpected(
            engine::PlatformError(pe::Unexpected{std::string(op::kCheckMonitors), "EnumDisplayMonitors"}));
    std::vector<engine::MonitorRect> monitors;
    for (const win::Hmonitor handle : *handles) {
        const auto info = windows.monitor_info(handle);
        if (!info) continue;
        // Position and size are those of the work area, which leaves out the taskbar. The index is
        // a placeholder until the list is sorted.
        monitors.push_back(engine::MonitorRect{.index = 0,
                                               .primary = (info->flags & win::kMonitorInfoPrimary) != 0,
                                               .x = info->work.left,
                                               .y = info->work.top,
                                               .width = info->work.right - info->work.left,
                                               .height = info->work.bottom - info->work.top});
    }
    // The primary monitor comes first, the others from top to bottom and then left to right. With
    // the primary at x 0 and others at x -1920 and 1920 on the same y, the indices are 0, 1 and 2
    // in that order. Stable sorting keeps mirrored monitors in the order Windows gave.
    std::stable_sort(monitors.begin(), monitors.end(),
                     [](const engine::MonitorRect& a, const engine::MonitorRect& b) {
                         if (a.primary != b.primary) return a.primary;
                         if (a.y != b.y) return a.y < b.y;
                         return a.x < b.x;
                     });
    // Monitors past the 256th share index 255 instead of wrapping round to 0.
    for (std::size_t i = 0; i < monitors.size(); ++i)
        monitors[i].index = static_cast<std::uint8_t>(std::min(i, kMaxMonitorIndex));
    return monitors;
}

engine::PlatformResult<std::vector<engine::OpenWindow>> enumerate_open_windows(
    const Systems& systems, std::string_view own_exe_path) {
    const win::WindowSystem& ws = systems.windows;
    OSTREL_TRY(monitors, enumerate_monitors(ws));
    OSTREL_TRY(windows, usable_windows(systems));
    std::vector<engine::OpenWindow> out;
    for (const TopLevelWindow& w : windows) {
        const auto app = app_of_window(w, own_exe_path);
        // A minimised window has no useful position on a monitor.
        if (!app || ws.is_iconic(w.handle)) continue;
        const auto rect = ws.window_rect(w.handle);
        if (!rect) continue;
        const auto monitor = monitor_of_window(ws, w.handle, monitors);
        if (!monitor) continue;
        // The position is relative to the monitor's work area: a left edge of 2020 on a monitor
        // starting at 1920 gives x 100. It can be negative for a window that reaches over the
        // edge.
        out.push_back(engine::OpenWindow{.app = app->app,
                                         .title = w.title,
                                         .monitor = monitor->index,
                                         .x = rect->left - monitor->x,
                                         .y = rect->top - monitor->y,
                                         .width = rect->right - rect->left,
                                         .height = rect->bottom - rect->top,
                                         .maximized = ws.is_zoomed(w.handle)});
    }
    return out;
}

engine::PlatformResult<std::vector<engine::OpenApp>> enumerate_open_apps(const Systems& systems,
                                                                         std::string_view own_exe_path) {
    OSTREL_TRY(windows, usable_windows(systems));
    std::vector<std::string> keys;
    std::vector<engine::OpenApp> out;
    for (const TopLevelWindow& w : windows) {
        auto app = app_of_window(w, own_exe_path);
        // Only the first window of each app adds an entry, so the apps keep the order of their
        // first windows.
        if (!app || std::find(keys.begin(), keys.end(), app->key) != keys.end()) continue;
        keys.push_back(std::move(app->key));
        out.push_back(std::move(app->app));
    }
    return out;
}

bool title_names_app(std::string_view title, std::string_view display_name) {
    const std::string name = lower_case(core::trim_white_space(display_name));
    // An empty name would be found in every title.
    if (name.empty()) return false;
    return lower_case(core::trim_white_space(title)).find(name) != std::string::npos;
}

engine::PlatformResult<std::optional<win::Hwnd>> find_window(const Systems& systems,
                                                             const engine::ResolvedApp& app) {
    OSTREL_TRY(windows, usable_windows(systems));
    const std::string lowered_path = lowered_target_path(app.target);
    // Path or app id decides first, over the whole list, so a window that merely mentions the app
    // in its title cannot win over a real match. With several real matches the first is taken.
    for (const TopLevelWindow& w : windows)
        if (window_runs_target(w, app.target, lowered_path)) return std::optional(w.handle);
    // Only the title fallback can be unsure which window is meant.
    std::optional<win::Hwnd> named;
    for (const TopLevelWindow& w : windows) {
        if (!title_names_app(w.title, app.display_name)) continue;
        if (named) return std::unexpected(engine::PlatformError(pe::WindowAmbiguous{app.display_name}));
        named = w.handle;
    }
    // No match is an empty success, not an error, which lets wait_for_window tell "not yet" from a
    // failure.
    return named;
}

engine::PlatformResult<win::Hwnd> wait_for_window(const Systems& systems, const engine::ResolvedApp& app,
                                                  std::chrono::nanoseconds limit) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = systems.clock.now();
    // A limit past what the clock can count waits as long as the clock can count.
    const Clock::time_point deadline =
        limit >= Clock::time_point::max() - start ? Clock::time_point::max() : start + limit;
    while (true) {
        // A failed enumeration or an ambiguous title ends the wait at once; only an absent window
        // is waited for.
        OSTREL_TRY(window, find_window(systems, app));
        if (window) return *window;
        // The deadline is tested after a search, so a limit of zero still looks once. As the full
        // interval is slept each time, the wait can run past the limit by about one interval.
        if (systems.clock.now() >= deadline)
            return std::unexpected(engine::PlatformError(pe::WindowNotFound{app.display_name}));
        systems.sleeper.sleep_for(kWindowPollInterval);
    }
}

std::optional<engine::MonitorRect> monitor_of_window(const win::WindowSystem& windows, win::Hwnd window,
                                                     std::span<const engine::MonitorRect> monitors) {
    const auto monitor = windows.monitor_from_window(window);
    if (!monitor) return std::nullopt;
    const auto info = windows.monitor_info(*monitor);
    if (!info) return std::nullopt;
    // MonitorRect holds no handle, so the monitor is recognised by its work area. If the layout
    // changed after the list was made nothing matches, and enumerate_open_windows then skips the
    // window.
    for (const engine::MonitorRect& m : monitors)
        if (m.x == info->work.left && m.y == info->work.top &&
            m.width == info->work.right - info->work.left && m.height == info->work.bottom - info->work.top)
            return m;
    return std::nullopt;
}

// Returns all windows that match by path or app id, in the order given. There is no fallback to
// titles, so a window listed without path and app id is never among them.
std::vector<win::Hwnd> collect_app_windows(const engine::ResolvedApp& app,
                                           std::span<const TopLevelWindow> usable) {
    const std::string lowered_path = lowered_target_path(app.target);
    std::vector<win::Hwnd> out;
    for (const TopLevelWindow& w : usable)
        if (window_runs_target(w, app.target, lowered_path)) out.push_back(w.handle);
    return out;
}

std::optional<win::Hwnd> find_target_window(const Systems& systems) {
    const win::WindowSystem& ws = systems.windows;
    const std::uint32_t own_pid = systems.processes.current_process_id();
    // The same tests as for usable windows, plus not minimised and not of this process. An unknown
    // process, id 0, is refused because it could be this one.
    const auto passes = [&](win::Hwnd h) {
        if (!ws.is_window_visible(h) || ws.is_iconic(h)) return false;
        if (ws.window_text_length(h) <= 0) return false;
        const std::uint32_t pid = ws.window_process_id(h);
        if (pid == 0 || pid == own_pid) return false;
        const auto rect = ws.window_rect(h);
        if (!rect || !is_usable_window(ws, h, *rect)) return false;
        return !is_cloaked(ws, h);
    };
    std::optional<win::Hwnd> window = ws.foreground_window();
    // The search follows the z-order downwards from the foreground window, so this program's own
    // window in front is passed over for the one behind it. The limit also ends the walk if
    // windows are reordered meanwhile and it would keep meeting the same ones.
    for (int looked = 0; window && looked < kTargetWindowSearchLimit; ++looked) {
        if (passes(*window)) return window;
        window = ws.get_window(*window, win::WindowRelation::Next);
    }
    return std::nullopt;
}

}  // namespace ostrel::platform
