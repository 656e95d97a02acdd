/*
 * Passes global shortcuts to the settings page that is recording one, instead of letting them act.
 * A page's request is checked and then changes the single pending capture in the app state; each
 * shortcut handler then offers its chord to feed_shortcut_capture, which sends it to the page,
 * drops it or cancels the recording. A capture is taken out of the state before its cancellation
 * is announced.
 */
#include "app/shortcut_capture.hpp"

#include <algorithm>

#include "ostrel-core/json/writer.hpp"

namespace ostrel::desktop {
namespace {

constexpr std::string_view kCaptureWindows[] = {"main", "panel", "popup"};
constexpr std::string_view kNotASettingsWindow = "단축키는 설정 화면에서 지정하세요";
constexpr std::string_view kSessionMalformed = "단축키 입력을 다시 시작하세요";
constexpr std::string_view kNotFinished = "작업을 끝내지 못했습니다";
constexpr std::string_view kFocusTheEditor = "설정 화면을 선택한 뒤 단축키를 지정하세요";
constexpr std::size_t kMaxSessionLength = 128;

// Accepts 1 to 128 ASCII letters, digits, hyphens and underscores: "a-1" passes, while an empty
// text or "a b" is refused.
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
bool is_attended(const App& app, std::string_view label) {
    // The outer test covers a failed read, the inner one the answer itself.
    auto focused = app.shell.is_focused(label);
    return focused && *focused && is_foreground_window(app, label);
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

void cancel_shortcut_capture(const App& app, std::string_view label) {
    // Taking removes the capture, so a second cancel of the same window finds nothing and sends no
    // event.
    auto taken = app.state.take_shortcut_capture(label);
    if (!taken || !app.shell.has_window(taken->window)) return;
    (void)app.shell.emit_all(kShortcutCaptureCancelledEvent, shortcut_capture_json(*taken));
}

bool is_foreground_window(const App& app, std::string_view label) {
    const auto handle = app.shell.native_handle(label);
    const auto front = app.shell.foreground_window();
    return handle && front && *handle == *front;
}

std::expected<void, UiError> update_shortcut_capture(const App& app, LogSink& log, std::string_view window,
                                                     bool capturing, std::string_view session) {
    if (std::ranges::find(kCaptureWindows, window) == std::end(kCaptureWindows))
        return refuse(kNotASettingsWindow);
    if (!is_session(session)) return refuse(kSessionMalformed);
    // Ending comes before the focus checks, so a page that has just lost the focus can still
    // finish its recording.
    if (!capturing) {
        app.state.finish_shortcut_capture(window, session);
        return {};
    }
    auto focused = app.shell.is_focused(window);
    if (!focused) {
        log.write_log_line("runtime", focused.error().message);
        return refuse(kNotFinished);
    }
    if (!*focused || !is_foreground_window(app, window)) return refuse(kFocusTheEditor);
    // Starting hands back the recording it displaced, whose page would otherwise go on waiting for
    // a chord.
    auto replaced = app.state.begin_shortcut_capture(window, session);
    if (replaced && app.shell.has_window(replaced->window))
        (void)app.shell.emit_all(kShortcutCaptureCancelledEvent, shortcut_capture_json(*replaced));
    return {};
}

bool feed_shortcut_capture(const App& app, std::string_view keys, bool pressed) {
    if (!app.state.is_shortcut_capture_active()) return false;
    // Active with nothing pending is the quiet period after a recording. The chord is then
    // reported as taken, which keeps its handler from acting.
    const auto pending = app.state.current_shortcut_capture();
    if (!pending || !app.shell.has_window(pending->window)) return true;
    if (is_attended(app, pending->window)) {
        (void)app.shell.emit_all(pressed ? kShortcutCapturedEvent : kShortcutCaptureReleasedEvent,
                                 captured_json(pending->session, keys));
        return true;
    }
    cancel_shortcut_capture(app, pending->window);
    return true;
}

}  // namespace ostrel::desktop
