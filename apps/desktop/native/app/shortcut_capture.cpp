#include "app/shortcut_capture.hpp"

#include "ostrel-core/json/writer.hpp"

namespace ostrel::desktop {

std::string shortcut_capture_json(const ShortcutCapture& capture) {
    core::json::JsonWriter w;
    w.begin_object();
    w.key("window").string(capture.window);
    w.key("session").string(capture.session);
    w.end_object();
    return std::move(w).take();
}

void cancel_shortcut_capture(const App& app, std::string_view label) {
    auto taken = app.state.take_shortcut_capture(label);
    if (!taken || !app.shell.has_window(taken->window)) return;
    (void)app.shell.emit_all(kShortcutCaptureCancelledEvent, shortcut_capture_json(*taken));
}

}  // namespace ostrel::desktop
