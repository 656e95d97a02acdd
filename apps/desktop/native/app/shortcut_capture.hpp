#pragma once
// Recording a shortcut on a settings page. The page records the chord from its own keys; a chord the
// program has registered as a global shortcut reaches the program instead, so every global-shortcut
// handler offers its press and release here first and acts only when the capture does not take it.
// While a recording is pending, and for 200 ms after it ends, no global shortcut of the program acts.
//
// A capture belongs to one window ("main", "panel" or "popup") and the page's session text; the three
// events go to every window, and each page keeps those of its own session:
//   ostrel://shortcut-captured / ostrel://shortcut-capture-released  {"session":…,"keys":…}
//   ostrel://shortcut-capture-cancelled                               {"window":…,"session":…}
#include <expected>
#include <string>
#include <string_view>

#include "app/app.hpp"
#include "codecs/log_sink.hpp"

namespace ostrel::desktop {

inline constexpr std::string_view kShortcutCapturedEvent = "ostrel://shortcut-captured";
inline constexpr std::string_view kShortcutCaptureReleasedEvent = "ostrel://shortcut-capture-released";
inline constexpr std::string_view kShortcutCaptureCancelledEvent = "ostrel://shortcut-capture-cancelled";

// {"window":…,"session":…}
std::string shortcut_capture_json(const ShortcutCapture& capture);

// Takes the capture the window `label` runs (starting the quiet period) and, when its window still
// exists, tells every window it was cancelled.
void cancel_shortcut_capture(const App& app, std::string_view label);

// Whether the window is the one in front; any failure reads as not.
bool is_foreground_window(const App& app, std::string_view label);

// The body of `set_shortcut_capture` from the page of `window`: starts a recording when `capturing`
// (the window focused and in front; a recording of another window ends with its cancelled event),
// else ends this window's recording of that session and starts the quiet period. A focus that cannot
// be read is logged under "runtime".
std::expected<void, UiError> update_shortcut_capture(const App& app, LogSink& log, std::string_view window,
                                                     bool capturing, std::string_view session);

// Offered every global-shortcut press and release before its handler acts, `keys` being the chord
// text the program registered. True when the capture took it: during the quiet period it is dropped;
// to a recording window that is focused and in front it goes as the captured or released event; a
// recording whose window is gone or behind is cancelled.
bool feed_shortcut_capture(const App& app, std::string_view keys, bool pressed);

}  // namespace ostrel::desktop
