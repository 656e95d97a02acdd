/*
 * Polls the pointer and the windows, and turns what it sees into page events, click-through,
 * stacking and memory changes. The registry in the app state links the parts: it is filled once
 * the windows exist, and the watchers and the outside-pointer test then work on copies of it, so
 * they ignore a surface that was not registered. The style functions do not use it and ask the
 * shell for the handle. Without a desktop service in the app state, the watcher passes and the
 * style calls do nothing.
 */
#include "app/surfaces.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "app/background.hpp"
#include "app/log.hpp"
#include "app/neighbours.hpp"
#include "app/panel_visibility.hpp"
#include "app/tray.hpp"
#include "app/window_events.hpp"
#include "ostrel-storage/settings.hpp"

namespace ostrel::desktop {
namespace {

constexpr std::uint32_t kAnyButton =
    platform::mouse::kLeft | platform::mouse::kRight | platform::mouse::kMiddle;

// The lock is a temporary that lives until the copy is made, so the caller holds plain values and
// no lock.
std::vector<SurfaceEntry> registry_copy(const App& app) { return *take_lock(app.state.surfaces); }

std::optional<SurfaceEntry> registry_entry(const App& app, std::string_view label) {
    auto registry = take_lock(app.state.surfaces);
    auto it = std::ranges::find(*registry, label, &SurfaceEntry::label);
    if (it == registry->end()) return std::nullopt;
    return *it;
}

// The hit rectangle is relative to the window's top-left, and its right and bottom edges lie
// outside. With the window's left at 100 and a rectangle from 0 to 40, x = 139 gives 39 and is
// inside, x = 140 gives 40 and is not. The subtraction is done in 64 bits so that extreme
// coordinates cannot overflow. Without a reported rectangle no point is inside.
bool inside(const std::optional<HitRect>& rect, const platform::win::Rect& window, platform::win::Point p) {
    if (!rect) return false;
    const std::int64_t x = std::int64_t{p.x} - window.left;
    const std::int64_t y = std::int64_t{p.y} - window.top;
    return rect->left <= x && x < rect->right && rect->top <= y && y < rect->bottom;
}

// Runs the Windows call on the window's handle; nothing without a handle or a desktop.
template <class Call>
void on_handle(const App& app, std::string_view label, Call call) {
    const auto& windows = app.state.floating.windows;
    if (!windows) return;
    if (const auto handle = app.shell.native_handle(label)) call(*windows, *handle);
}

}  // namespace

// The finished list replaces the old one in a single assignment under the lock, so a reader never
// sees it half filled. Running it again also drops the hit rectangles and held flags gathered so
// far.
void register_surface_windows(const App& app) {
    static constexpr std::array<std::string_view, 3> kSurfaces{"bar", "panel", "popup"};
    // The windows are asked before the lock is taken: no window call is made under it.
    std::vector<SurfaceEntry> entries;
    for (std::string_view label : kSurfaces) {
        if (!app.shell.has_window(label)) continue;
        const auto handle = app.shell.native_handle(label);
        if (!handle) continue;
        SurfaceEntry entry;
        entry.label = label;
        entry.window_handle = *handle;
        entries.push_back(std::move(entry));
    }
    *take_lock(app.state.surfaces) = std::move(entries);
}

bool load_quickbar_pinned(const App& app) {
    auto value = storage::read_setting(*take_lock(*app.state.storage), kQuickbarPinnedKey);
    // An absent row is an empty optional, which does not equal "off", so it counts as pinned as
    // well.
    return !(value && *value == "off");
}

bool cursor_on_tray_icon(const App& app) {
    const auto rect = app.shell.tray_rect(kTrayId);
    return rect && rect->contains(app.shell.cursor_position());
}

void SurfaceWatcher::pass(const App& app, std::chrono::steady_clock::time_point now) {
    const auto& windows = app.state.floating.windows;
    if (!windows) return;
    const std::vector<SurfaceEntry> surfaces = registry_copy(app);
    const auto cursor = windows->cursor();
    // Leaves before `buttons_` is updated, so a press that starts while the pointer cannot be read
    // still counts as new in the next full pass if it is still down.
    if (!cursor) return;

    const std::uint32_t buttons = windows->mouse_buttons() & kAnyButton;
    // Keeps the buttons that are down now and were up in the last pass. Left held and right added
    // leaves right, a new press; a release or an unchanged hold leaves 0.
    const bool new_press = (buttons & ~buttons_) != 0;
    buttons_ = buttons;
    std::optional<platform::win::Hwnd> pressed;
    bool press_on_bar = false;
    if (new_press) {
        pressed = windows->root_window_at(*cursor);
        auto bar = std::ranges::find(surfaces, std::string_view("bar"), &SurfaceEntry::label);
        press_on_bar = pressed && bar != surfaces.end() && *pressed == bar->window_handle;
    }
    // While the main window exists the program counts as active, whatever the pointer does.
    bool active = app.shell.has_window("main");
    // Asked at most once a pass, and only when a press outside would dismiss the drawer.
    std::optional<bool> on_tray;

    for (const SurfaceEntry& entry : surfaces) {
        const std::string_view label = entry.label;
        if (!windows->is_visible(entry.window_handle)) {
            // Sent once, when a surface last seen shown is found hidden. Forgetting the entry also
            // means that the page is told the pointer state afresh when the surface shows again.
            // `label` points into the local copy, not into the erased key, so it is still valid
            // for the event.
            if (auto it = pointer_inside_.find(label); it != pointer_inside_.end()) {
                pointer_inside_.erase(it);
                (void)app.shell.emit_to(label, kSurfaceDismissEvent, "null");
            }
            continue;
        }
        const auto rect = windows->window_rect(entry.window_handle);
        if (!rect) continue;
        const bool pointer_in = inside(entry.hit_rect, *rect, *cursor);
        if (pointer_in || entry.held || label == "popup") active = true;

        // A press counts as inside only when it lands on this window and within the hit rectangle,
        // so one on another window covering the surface dismisses it.
        if (new_press && !(pressed == entry.window_handle && pointer_in)) {
            bool dismiss = true;
            if (label == "popup") {
                if (!press_on_bar && !on_tray) on_tray = cursor_on_tray_icon(app);
                // The drawer stays for a press on the bar or the tray icon. `on_tray` is read only
                // when the press was not on the bar, which is exactly when the line above has
                // filled it.
                dismiss = !press_on_bar && !*on_tray;
            }
            if (dismiss) (void)app.shell.emit_to(label, kSurfaceDismissEvent, "null");
        }

        (void)windows->set_click_through(entry.window_handle, !pointer_in && !entry.held);

        // The first sight of a shown surface is always reported; after that only a change is.
        auto [it, added] = pointer_inside_.try_emplace(std::string(label), pointer_in);
        if (added || it->second != pointer_in) {
            it->second = pointer_in;
            (void)app.shell.emit_to(label, kSurfacePointerEvent, pointer_in ? "true" : "false");
        }
    }

    // `idle_` makes each switch a single call: low once 30 s have passed since the last active
    // pass, normal again in the first active one.
    if (active) {
        last_active_ = now;
        if (idle_) {
            app.neighbours.set_webview_memory_target(app, false);
            idle_ = false;
        }
    } else if (!idle_ && now - last_active_ >= kIdleBeforeLowMemory) {
        app.neighbours.set_webview_memory_target(app, true);
        idle_ = true;
    }
}

// The wait comes first, so the first pass runs one period after the start. The watcher belongs to
// this thread alone and its fields need no lock.
void watch_surfaces(const App& app, std::stop_token stop) {
    SurfaceWatcher watcher(app.state.clock.now());
    while (!wait_for_stop(stop, kSurfacePollPeriod)) watcher.pass(app, app.state.clock.now());
}

void watch_fullscreen_once(const App& app) {
    const auto& windows = app.state.floating.windows;
    if (!windows) return;
    const bool now = windows->full_screen_in_front();
    // The exchange stores the new state and returns the old one in one step, so the log line and
    // the handle update come only with a change.
    if (app.state.floating.fullscreen_in_front.exchange(now) != now) {
        write_log_line("handle", std::string("full-screen program in front: ") + (now ? "true" : "false"));
        app.neighbours.update_edge_handle(app);
    }
    keep_panel_above_desktop(app);
}

void watch_fullscreen_front(const App& app, std::stop_token stop) {
    while (!wait_for_stop(stop, kFullScreenPollPeriod)) watch_fullscreen_once(app);
}

void keep_panel_above_desktop(const App& app) {
    const auto& windows = app.state.floating.windows;
    if (!windows || !load_panel_visible(app)) return;
    const auto panel = registry_entry(app, "panel");
    if (panel && !panel->held) windows->place_above_desktop(panel->window_handle);
}

bool pointer_outside_surface(const App& app, std::string_view label) {
    const auto& windows = app.state.floating.windows;
    const auto entry = registry_entry(app, label);
    if (!windows || !entry) return false;
    const auto cursor = windows->cursor();
    const auto rect = windows->window_rect(entry->window_handle);
    if (!cursor || !rect) return false;
    const auto under = windows->root_window_at(*cursor);
    // Both tests are needed: another window may cover the hit rectangle, and then the pointer is
    // not on the surface.
    if (inside(entry->hit_rect, *rect, *cursor) && under == entry->window_handle) return false;
    if ((windows->mouse_buttons() & kAnyButton) != 0) return true;
    // With no window under the pointer there is nothing to compare with the one in front.
    if (!under) return false;
    return under == windows->foreground_window();
}

void apply_tool_window_style(const App& app, std::string_view label) {
    on_handle(app, label, [](const platform::SurfaceWindows& w, auto h) { w.apply_tool_window_style(h); });
}

void clear_system_backdrop(const App& app, std::string_view label) {
    on_handle(app, label, [](const platform::SurfaceWindows& w, auto h) { w.clear_system_backdrop(h); });
}

void set_no_activate(const App& app, std::string_view label) {
    on_handle(app, label, [](const platform::SurfaceWindows& w, auto h) { w.set_no_activate(h); });
}

void prepare_surface_window(const App& app, std::string_view label) {
    on_handle(app, label, [label](const platform::SurfaceWindows& w, auto h) {
        w.apply_tool_window_style(h);
        w.clear_system_backdrop(h);
        w.set_topmost(h, label == "bar" || label == "popup");
        if (label != "popup") w.set_no_activate(h);
        // Comes after set_topmost, so that this call decides the panel's final place in the
        // stacking order.
        if (label == "panel") w.place_above_desktop(h);
    });
}

}  // namespace ostrel::desktop
