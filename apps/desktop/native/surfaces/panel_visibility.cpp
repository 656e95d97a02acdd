/*
 * Reads the stored panel and handle switches and brings the "panel" and "bar" windows in line with
 * them. Both updates follow one path: load the settings, compare the wanted state with the visible
 * one, log the decision, then show or hide only on a difference. The bar also depends on the
 * summoned, collapsed and full-screen flags in the shared surface state.
 */
#include "surfaces/panel_visibility.hpp"

#include "ostrel-storage/settings.hpp"
#include "process/locks.hpp"
#include "process/log.hpp"
#include "shell/shell.hpp"
#include "surfaces/spots.hpp"
#include "surfaces/surfaces.hpp"

namespace ostrel::desktop {
namespace {

std::string_view flag(bool value) { return value ? "true" : "false"; }

// A failed read becomes an empty optional, which equals no text. The panel's test against "off"
// then gives true and the handle's test against "on" gives false, which are their defaults.
std::optional<std::string> read_switch(const Surfaces& surfaces, std::string_view key) {
    auto value = storage::read_setting(*take_lock(surfaces.storage), key);
    if (!value) return std::nullopt;
    return std::move(*value);
}

// A visibility that cannot be read counts as hidden, so a wanted window is shown again rather than
// left out.
bool visible(const Surfaces& surfaces, std::string_view label) {
    return surfaces.shell.is_visible(label).value_or(false);
}

}  // namespace

bool load_panel_visible(const Surfaces& surfaces) { return read_switch(surfaces, kPanelVisibleKey) != "off"; }

bool load_edge_handle(const Surfaces& surfaces) { return read_switch(surfaces, kEdgeHandleKey) == "on"; }

storage::StorageResult<void> store_switch_setting(const Surfaces& surfaces, std::string_view key, bool on) {
    return storage::write_setting(*take_lock(surfaces.storage), key, on ? "on" : "off");
}

void apply_panel_visibility(const Surfaces& surfaces) {
    if (!surfaces.shell.has_window("panel")) return;
    const SurfaceSettings settings = load_surface_settings(surfaces);
    const bool wanted = settings.panel_visible;
    const bool shown = visible(surfaces, "panel");
    write_log_line("panel", std::string("wanted=") + std::string(flag(wanted)) + " visible=" +
                                std::string(flag(shown)) + " -> show=" + std::string(flag(wanted)));
    // When wanted and shown agree, neither branch runs and the log line is the only trace. Placing
    // comes before showing, so the window does not first appear at its old position.
    if (wanted && !shown) {
        place_surface(surfaces, settings, "panel");
        (void)surfaces.shell.show("panel");
        prepare_surface_window(surfaces, "panel");
        (void)surfaces.shell.emit_all(kPanelVisibilityEvent, "true");
    } else if (!wanted && shown) {
        (void)surfaces.shell.hide("panel");
        (void)surfaces.shell.emit_all(kPanelVisibilityEvent, "false");
    }
}

void update_edge_handle(const Surfaces& surfaces) {
    const SurfaceState& state = surfaces.state;
    // These tests come first to spare a settings read when the handle must stand aside. The
    // overload repeats them because it can be called directly.
    if (state.bar_summoned.load() || state.bar_collapsed.load()) return;
    if (!surfaces.shell.has_window("bar")) return;
    update_edge_handle(surfaces, load_surface_settings(surfaces));
}

void update_edge_handle(const Surfaces& surfaces, const SurfaceSettings& settings) {
    const SurfaceState& state = surfaces.state;
    if (state.bar_summoned.load() || state.bar_collapsed.load()) return;
    if (!surfaces.shell.has_window("bar") || !settings.edge_handle) return;
    const bool fullscreen = state.fullscreen_in_front.load();
    // Only a full-screen program in front of an unpinned bar hides the handle; the other three
    // combinations show it.
    const bool show = !fullscreen || settings.quickbar_pinned;
    const bool shown = visible(surfaces, "bar");
    write_log_line("handle", std::string("fullscreen=") + std::string(flag(fullscreen)) + " visible=" +
                                 std::string(flag(shown)) + " -> show=" + std::string(flag(show)));
    // Unlike the panel's event, the handle's is sent on each pass that gets this far, even when
    // the window did not change.
    if (show && !shown) {
        place_surface(surfaces, settings, "bar");
        (void)surfaces.shell.show("bar");
        prepare_surface_window(surfaces, "bar");
    } else if (!show && shown) {
        (void)surfaces.shell.hide("bar");
        set_no_activate(surfaces, "bar");
    }
    (void)surfaces.shell.emit_to("bar", kHandleShownEvent, show ? "true" : "false");
}

}  // namespace ostrel::desktop
