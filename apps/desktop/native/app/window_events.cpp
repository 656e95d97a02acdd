#include "app/window_events.hpp"

#include "app/home_window.hpp"
#include "app/tray.hpp"
#include "pad_entry/pad_entry.hpp"
#include "shortcuts/shortcut_capture.hpp"
#include "surfaces/surfaces.hpp"

namespace ostrel::desktop {
namespace {

using shell::WindowEventKind;

// A focus loss after which the window is no longer in front (or whose handle cannot be read). A
// window that cannot be found by its label has lost nothing.
bool lost_attention(shell::Shell& shell, std::string_view label, const shell::WindowEvent& event) {
    if (event.kind() != WindowEventKind::Focused || event.gained_focus()) return false;
    if (!shell.has_window(label)) return false;
    const auto handle = shell.native_handle(label);
    return !handle || shell.foreground_window() != handle;
}

bool visible(shell::Shell& shell, std::string_view label) { return shell.is_visible(label).value_or(false); }

}  // namespace

void on_window_event(const Home& home, const Surfaces& surfaces, ShortcutCaptureSlot& captures,
                     std::string_view label, shell::WindowEvent& event) {
    shell::Shell& shell = home.shell;
    if (label == "main" && event.kind() == WindowEventKind::ScaleFactorChanged) {
        if (shell.has_window("main")) apply_window_icons(home, "main");
        return;
    }
    const bool lost = lost_attention(shell, label, event);

    if (label == "bar" && lost && visible(shell, "bar") && !load_quickbar_pinned(surfaces))
        (void)shell.emit_to("bar", kSurfaceDismissEvent, "null");

    if (label == "popup" && lost && visible(shell, "popup")) {
        remember_outside_foreground(surfaces, "popup");
        // The click on the tray icon that took the focus away closes the drawer itself.
        if (cursor_on_tray_icon(shell)) return;
        if (pointer_outside_surface(surfaces, "popup"))
            (void)shell.emit_to("popup", kSurfaceDismissEvent, "null");
    }

    if (label == "panel" && lost && visible(shell, "panel"))
        (void)shell.emit_to("panel", kSurfaceDismissEvent, "null");

    const bool close = event.kind() == WindowEventKind::CloseRequested;
    if ((label == "main" || label == "panel" || label == "popup") &&
        (lost || close || event.kind() == WindowEventKind::Destroyed))
        cancel_shortcut_capture(shell, captures, label);

    if (!close) return;
    if (label == "popup" || label == "panel") {
        event.prevent_close();
        (void)shell.emit_to(label, kSurfaceCloseRequestedEvent, "null");
    } else if (label == "main") {
        event.prevent_close();
        (void)shell.emit_to("main", kMainCloseRequestedEvent, "null");
    }
    // Any other window, the bar among them, closes.
}

}  // namespace ostrel::desktop
