/*
 * Polls the pointer and the foreground, and turns what it finds into window styles, page events
 * and a memory target for the web views. The registry has to be filled first, because the passes
 * and the outside-pointer test take their window handles from it. A surface pass reads pointer and
 * buttons once and judges each entry of its registry copy against that reading. The full-screen
 * pass loads the whole settings record only when its shared flag changes. Without the Windows
 * calls object, the passes and style functions do nothing.
 */
#include "surfaces/surfaces.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "ostrel-storage/settings.hpp"
#include "process/background.hpp"
#include "process/locks.hpp"
#include "process/log.hpp"
#include "shell/shell.hpp"
#include "surfaces/panel_visibility.hpp"

namespace ostrel::desktop {
namespace {

// Other buttons are masked out, so pressing one neither dismisses a surface nor counts as a press
// outside.
constexpr std::uint32_t kAnyButton =
    platform::mouse::kLeft | platform::mouse::kRight | platform::mouse::kMiddle;

std::vector<SurfaceEntry> registry_copy(const Surfaces& surfaces) {
    return *take_lock(surfaces.state.surfaces);
}

bool inside(const std::optional<HitRect>& rect, const platform::win::Rect& window, platform::win::Point p) {
    if (!rect) return false;
    // Widened to 64 bits before subtracting, so distant coordinates cannot overflow. With the
    // window's left at 1000 and a rectangle from 100 to 300, a pointer at 1299 gives 299, inside,
    // and 1300 gives 300, outside.
    const std::int64_t x = std::int64_t{p.x} - window.left;
    const std::int64_t y = std::int64_t{p.y} - window.top;
    return rect->left <= x && x < rect->right && rect->top <= y && y < rect->bottom;
}

// The panel just above the desktop, unless it is held; the caller has checked there is a desktop.
void place_panel_above_desktop(const Surfaces& surfaces) {
    const auto panel = surfaces.state.entry("panel");
    if (panel && !panel->held) surfaces.state.windows->place_above_desktop(panel->window_handle);
}

// Runs the Windows call on the window's handle; nothing without a handle or a desktop.
template <class Call>
void on_handle(const Surfaces& surfaces, std::string_view label, Call call) {
    const auto& windows = surfaces.state.windows;
    if (!windows) return;
    if (const auto handle = surfaces.shell.native_handle(label)) call(*windows, *handle);
}

}  // namespace

void register_surface_windows(const Surfaces& surfaces) {
    static constexpr std::array<std::string_view, 3> kSurfaces{"bar", "panel", "popup"};
    // The windows are asked before the lock is taken: no window call is made under it.
    std::vector<SurfaceEntry> entries;
    for (std::string_view label : kSurfaces) {
        if (!surfaces.shell.has_window(label)) continue;
        const auto handle = surfaces.shell.native_handle(label);
        // A skipped label has no entry at all, so later operations on it change nothing and the
        // watcher never visits it.
        if (!handle) continue;
        SurfaceEntry entry;
        entry.label = label;
        entry.window_handle = *handle;
        entries.push_back(std::move(entry));
    }
    *take_lock(surfaces.state.surfaces) = std::move(entries);
}

bool load_quickbar_pinned(const Surfaces& surfaces) {
    auto value = storage::read_setting(*take_lock(surfaces.storage), kQuickbarPinnedKey);
    return !(value && *value == "off");
}

void SurfaceWatcher::pass(const Surfaces& surfaces, std::chrono::steady_clock::time_point now) {
    const auto& windows = surfaces.state.windows;
    if (!windows) return;
    const std::vector<SurfaceEntry> entries = registry_copy(surfaces);
    const auto cursor = windows->cursor();
    // Leaving here keeps the remembered buttons and pointer states untouched, so a button that
    // went down meanwhile and is still down counts as new in the next pass that can read the
    // pointer.
    if (!cursor) return;

    const std::uint32_t buttons = windows->mouse_buttons() & kAnyButton;
    // Keeps the buttons that are down now and were not before. Left held, then left and middle,
    // leaves middle: a new press. Left held twice leaves nothing, so one long press dismisses
    // once.
    const bool new_press = (buttons & ~buttons_) != 0;
    buttons_ = buttons;
    std::optional<platform::win::Hwnd> pressed;
    bool press_on_bar = false;
    if (new_press) {
        pressed = windows->root_window_at(*cursor);
        auto bar = std::ranges::find(entries, std::string_view("bar"), &SurfaceEntry::label);
        // Only the window handle is compared here; the bar's hit rectangle plays no part in
        // sparing the drawer.
        press_on_bar = pressed && bar != entries.end() && *pressed == bar->window_handle;
    }
    // The main window counts as activity as long as it exists, even hidden.
    bool active = surfaces.shell.has_window("main");
    // Asked at most once a pass, and only when a press outside would dismiss the drawer.
    std::optional<bool> on_tray;

    for (const SurfaceEntry& entry : entries) {
        const std::string_view label = entry.label;
        if (!windows->is_visible(entry.window_handle)) {
            // Erasing the remembered state makes the dismissal go out once per hiding, and makes
            // the next showing report the pointer afresh.
            if (auto it = pointer_inside_.find(label); it != pointer_inside_.end()) {
                pointer_inside_.erase(it);
                (void)surfaces.shell.emit_to(label, kSurfaceDismissEvent, "null");
            }
            continue;
        }
        const auto rect = windows->window_rect(entry.window_handle);
        if (!rect) continue;
        const bool pointer_in = inside(entry.hit_rect, *rect, *cursor);
        if (pointer_in || entry.held || label == "popup") active = true;

        // A press is the surface's own only if its window is topmost at that point and the point
        // lies in its rectangle. A press on a program covering the rectangle therefore dismisses,
        // as does one with no window found.
        if (new_press && !(pressed == entry.window_handle && pointer_in)) {
            bool dismiss = true;
            if (label == "popup") {
                if (!press_on_bar && !on_tray) on_tray = surfaces.host.cursor_on_tray_icon();
                // The tray answer is read only when the press was not on the bar, and in that case
                // the line above has filled it.
                dismiss = !press_on_bar && !*on_tray;
            }
            if (dismiss) (void)surfaces.shell.emit_to(label, kSurfaceDismissEvent, "null");
        }

        (void)windows->set_click_through(entry.window_handle, !pointer_in && !entry.held);

        // An existing value is kept by try_emplace, so the comparison sees what the page was last
        // told. A surface seen for the first time is told even when the answer is false.
        auto [it, added] = pointer_inside_.try_emplace(std::string(label), pointer_in);
        if (added || it->second != pointer_in) {
            it->second = pointer_in;
            (void)surfaces.shell.emit_to(label, kSurfacePointerEvent, pointer_in ? "true" : "false");
        }
    }

    // The idle flag limits the host call to the changes between the two states. With the last
    // activity at 0 ms, a pass at 29,999 ms does nothing and one at 30,000 ms sets the low target.
    if (active) {
        last_active_ = now;
        if (idle_) {
            surfaces.host.set_webview_memory_target(false);
            idle_ = false;
        }
    } else if (!idle_ && now - last_active_ >= kIdleBeforeLowMemory) {
        surfaces.host.set_webview_memory_target(true);
        idle_ = true;
    }
}

void watch_surfaces(const Surfaces& surfaces, const core::Clock& clock, std::stop_token stop) {
    // The watcher's memory belongs to this thread alone, and the idle time counts from its start.
    SurfaceWatcher watcher(clock.now());
    while (!wait_for_stop(stop, kSurfacePollPeriod)) watcher.pass(surfaces, clock.now());
}

void watch_fullscreen_once(const Surfaces& surfaces) {
    const auto& windows = surfaces.state.windows;
    if (!windows) return;
    const bool now = windows->full_screen_in_front();
    // The exchange stores the new answer and returns the old one in one step, so the log line and
    // the handle update happen once per change.
    if (surfaces.state.fullscreen_in_front.exchange(now) != now) {
        write_log_line("handle", std::string("full-screen program in front: ") + (now ? "true" : "false"));
        // One read of the settings serves the handle and the panel in this pass.
        const SurfaceSettings settings = load_surface_settings(surfaces);
        update_edge_handle(surfaces, settings);
        return keep_panel_above_desktop(surfaces, settings);
    }
    keep_panel_above_desktop(surfaces);
}

void watch_fullscreen_front(const Surfaces& surfaces, std::stop_token stop) {
    while (!wait_for_stop(stop, kFullScreenPollPeriod)) watch_fullscreen_once(surfaces);
}

void keep_panel_above_desktop(const Surfaces& surfaces) {
    // The desktop is checked first, so without one the panel switch is not even loaded.
    if (!surfaces.state.windows || !load_panel_visible(surfaces)) return;
    place_panel_above_desktop(surfaces);
}

void keep_panel_above_desktop(const Surfaces& surfaces, const SurfaceSettings& settings) {
    if (!surfaces.state.windows || !settings.panel_visible) return;
    place_panel_above_desktop(surfaces);
}

bool pointer_outside_surface(const Surfaces& surfaces, std::string_view label) {
    const auto& windows = surfaces.state.windows;
    const auto entry = surfaces.state.entry(label);
    if (!windows || !entry) return false;
    const auto cursor = windows->cursor();
    const auto rect = windows->window_rect(entry->window_handle);
    if (!cursor || !rect) return false;
    const auto under = windows->root_window_at(*cursor);
    // Both conditions are needed: inside the rectangle but covered by another window, the pointer
    // goes on to the tests below.
    if (inside(entry->hit_rect, *rect, *cursor) && under == entry->window_handle) return false;
    if ((windows->mouse_buttons() & kAnyButton) != 0) return true;
    if (!under) return false;
    // With no button down, a window that merely lies under the pointer is not enough; it must also
    // be the foreground window.
    return under == windows->foreground_window();
}

void apply_tool_window_style(const Surfaces& surfaces, std::string_view label) {
    on_handle(surfaces, label,
              [](const platform::SurfaceWindows& w, auto h) { w.apply_tool_window_style(h); });
}

void clear_system_backdrop(const Surfaces& surfaces, std::string_view label) {
    on_handle(surfaces, label, [](const platform::SurfaceWindows& w, auto h) { w.clear_system_backdrop(h); });
}

void set_no_activate(const Surfaces& surfaces, std::string_view label) {
    on_handle(surfaces, label, [](const platform::SurfaceWindows& w, auto h) { w.set_no_activate(h); });
}

// The panel's placement follows set_topmost because both act on the stacking order and the later
// call decides. The drawer is left able to activate, so it can take the keyboard focus.
void prepare_surface_window(const Surfaces& surfaces, std::string_view label) {
    on_handle(surfaces, label, [label](const platform::SurfaceWindows& w, auto h) {
        w.apply_tool_window_style(h);
        w.clear_system_backdrop(h);
        w.set_topmost(h, label == "bar" || label == "popup");
        if (label != "popup") w.set_no_activate(h);
        if (label == "panel") w.place_above_desktop(h);
    });
}

}  // namespace ostrel::desktop
