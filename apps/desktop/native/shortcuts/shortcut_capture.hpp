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
#include <chrono>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "codecs/log_sink.hpp"
#include "codecs/ui_error.hpp"
#include "ostrel-core/support/clock.hpp"
#include "ostrel-core/support/named_lock.hpp"
#include "shell/shell.hpp"

namespace ostrel::desktop {

inline constexpr std::string_view kShortcutCapturedEvent = "ostrel://shortcut-captured";
inline constexpr std::string_view kShortcutCaptureReleasedEvent = "ostrel://shortcut-capture-released";
inline constexpr std::string_view kShortcutCaptureCancelledEvent = "ostrel://shortcut-capture-cancelled";

// A key capture a settings page runs: the window that asked, and the page's label for the session.
struct ShortcutCapture {
    std::string window;
    std::string session;
    friend bool operator==(const ShortcutCapture&, const ShortcutCapture&) = default;
};

struct ShortcutCaptureState {
    std::optional<ShortcutCapture> pending_capture;
    // Start shortcuts stay ignored until this monotonic instant, right after a capture ended.
    std::optional<std::chrono::steady_clock::time_point> quiet_until;
};

// How long start shortcuts stay ignored after a capture ends.
inline constexpr std::chrono::milliseconds kShortcutQuietPeriod{200};

// The program's one capture, behind "shortcut capture lock"; each operation takes the lock for its
// whole length and calls nothing while holding it. The quiet period runs on `clock`'s monotonic time.
class ShortcutCaptureSlot {
public:
    explicit ShortcutCaptureSlot(const core::Clock& clock) : clock_(clock) {}
    ShortcutCaptureSlot(const ShortcutCaptureSlot&) = delete;
    ShortcutCaptureSlot& operator=(const ShortcutCaptureSlot&) = delete;

    // The capture it replaced, whose window the caller tells; none when there was none or the same
    // capture was pending already.
    std::optional<ShortcutCapture> begin_shortcut_capture(std::string_view window, std::string_view session);
    // Ends the pending capture when both labels match, starting the quiet period.
    void finish_shortcut_capture(std::string_view window, std::string_view session);
    // Takes the window's pending capture, whatever its session, starting the quiet period.
    std::optional<ShortcutCapture> take_shortcut_capture(std::string_view window);
    std::optional<ShortcutCapture> current_shortcut_capture();
    // True while a capture is pending or its quiet period runs.
    bool is_shortcut_capture_active();

    core::NamedLock<ShortcutCaptureState> shortcut_capture{"shortcut capture lock"};

private:
    const core::Clock& clock_;
};

// {"window":…,"session":…}
std::string shortcut_capture_json(const ShortcutCapture& capture);

// Takes the capture the window `label` runs (starting the quiet period) and, when its window still
// exists, tells every window it was cancelled.
void cancel_shortcut_capture(shell::Shell& shell, ShortcutCaptureSlot& slot, std::string_view label);

// Whether the window is the one in front; any failure reads as not.
bool is_foreground_window(shell::Shell& shell, std::string_view label);

// The body of `set_shortcut_capture` from the page of `window`: starts a recording when `capturing`
// (the window focused and in front; a recording of another window ends with its cancelled event),
// else ends this window's recording of that session and starts the quiet period. A focus that cannot
// be read is logged under "runtime".
std::expected<void, UiError> update_shortcut_capture(shell::Shell& shell, ShortcutCaptureSlot& slot,
                                                     LogSink& log, std::string_view window, bool capturing,
                                                     std::string_view session);

// Offered every global-shortcut press and release before its handler acts, `keys` being the chord
// text the program registered. True when the capture took it: during the quiet period it is dropped;
// to a recording window that is focused and in front it goes as the captured or released event; a
// recording whose window is gone or behind is cancelled.
bool feed_shortcut_capture(shell::Shell& shell, ShortcutCaptureSlot& slot, std::string_view keys,
                           bool pressed);

}  // namespace ostrel::desktop
