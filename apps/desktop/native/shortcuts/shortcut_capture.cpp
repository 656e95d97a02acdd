/*
 * Keeps at most one shortcut recording pending and steers global-shortcut chords to it.
 * `update_shortcut_capture` begins or finishes a recording in the slot. `feed_shortcut_capture`
 * asks the slot whether a chord is taken and then either emits it to the windows or cancels the
 * recording. The slot's methods lock separately and hand back copies, so the shell is called with
 * no capture lock held, and the pending recording may change between two slot calls.
 */
#include "shortcuts/shortcut_capture.hpp"

#include <algorithm>

#include "app/texts.hpp"
#include "codecs/texts.hpp"
#include "ostrel-core/json/writer.hpp"
#include "process/locks.hpp"

namespace ostrel::desktop {
namespace {

constexpr std::string_view kCaptureWindows[] = {"main", "panel", "popup"};
using app_texts::kFocusTheEditor;
using app_texts::kNotASettingsWindow;
using app_texts::kSessionMalformed;
constexpr std::string_view kNotFinished = texts::kTaskFailed;
constexpr std::size_t kMaxSessionLength = 128;

// Accepts 1 to 128 ASCII letters, digits, hyphens and underscores: "s-1_a" passes, while an empty
// text or "a b" does not.
bool is_session(std::string_view session) {
    return !session.empty() && session.size() <= kMaxSessionLength &&
           std::ranges::all_of(session, [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_';
           });
}

std::string captured_json(std::string_view session, std::string_view keys) {
    core::json::JsonWriter w;
    w.begin_object();
    w.key("session").string(session);
    w.key("keys").string(keys);
    w.end_object();
    return std::move(w).take();
}

// Focused and in front; a window whose state cannot be read is neither.
bool is_attended(shell::Shell& shell, std::string_view label) {
    auto focused = shell.is_focused(label);
    return focused && *focused && is_foreground_window(shell, label);
}

}  // namespace

std::string shortcut_capture_json(const ShortcutCapture& capture) {
    core::json::JsonWriter w;
    w.begin_object();
    w.key("window").string(capture.window);
    w.key("session").string(capture.session);
    w.end_object();
    return std::move(w).take();
}

void cancel_shortcut_capture(shell::Shell& shell, ShortcutCaptureSlot& slot, std::string_view label) {
    // The capture is taken before its window is looked up, so it ends and the quiet period starts
    // even when no event follows.
    auto taken = slot.take_shortcut_capture(label);
    if (!taken || !shell.has_window(taken->window)) return;
    (void)shell.emit_all(kShortcutCaptureCancelledEvent, shortcut_capture_json(*taken));
}

bool is_foreground_window(shell::Shell& shell, std::string_view label) {
    const auto handle = shell.native_handle(label);
    const auto front = shell.foreground_window();
    // Both handles must be present before they are compared; otherwise two failed reads would
    // count as a match.
    return handle && front && *handle == *front;
}

std::expected<void, UiError> update_shortcut_capture(shell::Shell& shell, ShortcutCaptureSlot& slot,
                                                     LogSink& log, std::string_view window, bool capturing,
                                                     std::string_view session) {
    if (std::ranges::find(kCaptureWindows, window) == std::end(kCaptureWindows))
        return refuse(row_of(app_texts::kTextRows, kNotASettingsWindow));
    if (!is_session(session)) return refuse(row_of(app_texts::kTextRows, kSessionMalformed));
    // Finishing skips the focus checks, so a page that has already lost focus can still end its
    // recording. Labels that match nothing pending still return success.
    if (!capturing) {
        slot.finish_shortcut_capture(window, session);
        return {};
    }
    auto focused = shell.is_focused(window);
    if (!focused) {
        log.write_log_line("runtime", focused.error().message());
        return refuse(row_of(texts::kTextRows, kNotFinished));
    }
    // Checked before the slot is touched, so a refused start leaves the recording already pending
    // as it was.
    if (!*focused || !is_foreground_window(shell, window))
        return refuse(row_of(app_texts::kTextRows, kFocusTheEditor));
    auto replaced = slot.begin_shortcut_capture(window, session);
    // The replaced recording may belong to this same window under an older session; it gets its
    // cancelled event too.
    if (replaced && shell.has_window(replaced->window))
        (void)shell.emit_all(kShortcutCaptureCancelledEvent, shortcut_capture_json(*replaced));
    return {};
}

bool feed_shortcut_capture(shell::Shell& shell, ShortcutCaptureSlot& slot, std::string_view keys,
                           bool pressed) {
    // False is the answer that lets the global shortcut act; every later return takes the chord
    // away from it.
    if (!slot.is_shortcut_capture_active()) return false;
    // Nothing pending here means the quiet period is running, or the recording ended between the
    // two slot calls. The chord is swallowed either way.
    const auto pending = slot.current_shortcut_capture();
    if (!pending || !shell.has_window(pending->window)) return true;
    if (is_attended(shell, pending->window)) {
        (void)shell.emit_all(pressed ? kShortcutCapturedEvent : kShortcutCaptureReleasedEvent,
                             captured_json(pending->session, keys));
        return true;
    }
    cancel_shortcut_capture(shell, slot, pending->window);
    return true;
}

std::optional<ShortcutCapture> ShortcutCaptureSlot::begin_shortcut_capture(std::string_view window,
                                                                           std::string_view session) {
    auto capture = take_lock(shortcut_capture);
    // Beginning the same recording twice returns nothing, so the caller does not announce a
    // cancellation for a recording that goes on.
    if (capture->pending_capture && capture->pending_capture->window == window &&
        capture->pending_capture->session == session)
        return std::nullopt;
    auto replaced =
        std::exchange(capture->pending_capture, ShortcutCapture{std::string(window), std::string(session)});
    // From here the pending capture alone keeps shortcuts quiet; ending it sets a new deadline.
    capture->quiet_until.reset();
    return replaced;
}

void ShortcutCaptureSlot::finish_shortcut_capture(std::string_view window, std::string_view session) {
    auto capture = take_lock(shortcut_capture);
    // Both labels must match so that a late finish cannot end a newer recording: once main/s2 has
    // replaced main/s1, finishing main/s1 changes nothing and starts no quiet period.
    if (!capture->pending_capture || capture->pending_capture->window != window ||
        capture->pending_capture->session != session)
        return;
    capture->pending_capture.reset();
    capture->quiet_until = clock_.now() + kShortcutQuietPeriod;
}

std::optional<ShortcutCapture> ShortcutCaptureSlot::take_shortcut_capture(std::string_view window) {
    auto capture = take_lock(shortcut_capture);
    if (!capture->pending_capture || capture->pending_capture->window != window) return std::nullopt;
    capture->quiet_until = clock_.now() + kShortcutQuietPeriod;
    return std::exchange(capture->pending_capture, std::nullopt);
}

std::optional<ShortcutCapture> ShortcutCaptureSlot::current_shortcut_capture() {
    // The temporary lock lasts to the end of the statement, so the copy is made under it.
    return take_lock(shortcut_capture)->pending_capture;
}

bool ShortcutCaptureSlot::is_shortcut_capture_active() {
    auto capture = take_lock(shortcut_capture);
    // The deadline itself is already outside the period: a capture finished at 1000 ms is still
    // active at 1199 ms and no longer at 1200 ms.
    if (capture->pending_capture) return true;
    // No timer ends the quiet period: it simply lapses.
    return capture->quiet_until && clock_.now() < *capture->quiet_until;
}

}  // namespace ostrel::desktop
