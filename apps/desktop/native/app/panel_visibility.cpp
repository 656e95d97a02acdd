/*
 * Brings the "panel" and "bar" windows in line with their stored switches and, for the bar, with
 * the shared floating state. Both update functions compare what is wanted with what is visible and
 * show or hide only on a difference, so repeated calls do not disturb a window that is already
 * right.
 */
#include "app/panel_visibility.hpp"

#include "app/log.hpp"
#include "app/spots.hpp"
#include "app/surfaces.hpp"
#include "ostrel-storage/settings.hpp"

namespace ostrel::desktop {
namespace {

std::string_view flag(bool value) { return value ? "true" : "false"; }

// A failed read and a missing row both give none, so each caller's comparison sets the default.
std::optional<std::string> read_switch(const App& app, std::string_view key) {
    auto value = storage::read_setting(*take_lock(*app.state.storage), key);
    if (!value) return std::nullopt;
    return std::move(*value);
}

bool visible(const App& app, std::string_view label) { return app.shell.is_visible(label).value_or(false); }

}  // namespace

// Anything but a stored "off" shows the panel, while the edge handle below needs a stored "on".
bool load_panel_visible(const App& app) { return read_switch(app, kPanelVisibleKey) != "off"; }

bool load_edge_handle(const App& app) { return read_switch(app, kEdgeHandleKey) == "on"; }

storage::StorageResult<void> store_switch_setting(const App& app, std::string_view key, bool on) {
    return storage::write_setting(*take_lock(*app.state.storage), key, on ? "on" : "off");
}

void apply_panel_visibility(const App& app) {
    if (!app.shell.has_window("panel")) return;
    const bool wanted = load_panel_visible(app);
    const bool shown = visible(app, "panel");
    write_log_line("panel", std::string("wanted=") + std::string(flag(wanted)) + " visible=" +
                                std::string(flag(shown)) + " -> show=" + std::string(flag(wanted)));
    if (wanted && !shown) {
        // Placed while still hidden, so the panel does not appear at its old spot and then jump.
        place_surface(app, "panel");
        (void)app.shell.show("panel");
        prepare_surface_window(app, "panel");
        (void)app.shell.emit_all(kPanelVisibilityEvent, "true");
    } else if (!wanted && shown) {
        (void)app.shell.hide("panel");
        (void)app.shell.emit_all(kPanelVisibilityEvent, "false");
    }
}

void update_edge_handle(const App& app) {
    const FloatingState& floating = app.state.floating;
    // A summoned or collapsed bar is left as it is, and so is the bar when the handle switch is
    // off: no hiding and no event.
    if (floating.bar_summoned.load() || floating.bar_collapsed.load()) return;
    if (!app.shell.has_window("bar") || !load_edge_handle(app)) return;
    const bool fullscreen = floating.fullscreen_in_front.load();
    // A fullscreen window in front hides the handle unless the quickbar is pinned; with none in
    // front it shows either way.
    const bool show = !fullscreen || load_quickbar_pinned(app);
    const bool shown = visible(app, "bar");
    write_log_line("handle", std::string("fullscreen=") + std::string(flag(fullscreen)) + " visible=" +
                                 std::string(flag(shown)) + " -> show=" + std::string(flag(show)));
    if (show && !shown) {
        place_surface(app, "bar");
        (void)app.shell.show("bar");
        prepare_surface_window(app, "bar");
    } else if (!show && shown) {
        (void)app.shell.hide("bar");
        set_no_activate(app, "bar");
    }
    (void)app.shell.emit_to("bar", kHandleShownEvent, show ? "true" : "false");
}

}  // namespace ostrel::desktop
