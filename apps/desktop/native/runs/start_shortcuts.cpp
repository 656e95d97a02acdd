#include "runs/start_shortcuts.hpp"

#include <boost/asio/post.hpp>
#include <exception>
#include <optional>

#include "codecs/run_records.hpp"
#include "codecs/ui_error.hpp"
#include "ostrel-core/json/document.hpp"
#include "process/log.hpp"
#include "runs/skill_runs.hpp"
#include "runs/start_methods.hpp"
#include "shortcuts/shortcut_capture.hpp"

namespace ostrel::desktop::runs {
namespace {

// A refused start, to every window: the UiError is the payload, and the key of its sentence's row and
// the row's values go beside it, as they go beside a command's rejection.
void announce_start_error(shell::Shell& shell, const UiError& error) {
    shell::RejectionText text;
    if (!error.key.empty()) text = {error.key, text_args_json(error.args)};
    (void)shell.emit_all(kStartErrorEvent, core::json::write_json_document_as(error), text);
}

}  // namespace

shell::ShortcutHandler start_shortcut_handler(const StartPress& press, std::string keys, std::string id) {
    return [press, keys = std::move(keys), id = std::move(id)](std::string_view, shell::ShortcutState state) {
        handle_start_shortcut_event(press, keys, id, state);
    };
}

void handle_start_shortcut_event(const StartPress& press, std::string_view keys, std::string_view id,
                                 shell::ShortcutState state) {
    const bool pressed = state == shell::ShortcutState::Pressed;
    if (feed_shortcut_capture(press.shell, press.captures, keys, pressed) || !pressed) return;
    dispatch_start_shortcut(press, std::string(id));
}

void dispatch_start_shortcut(const StartPress& press, std::string id) {
    if (press.captures.is_shortcut_capture_active()) return;
    boost::asio::post(press.shell.blocking_executor(), [press, id = std::move(id)] {
        FileLog log;
        // No page waits for this run, so a run that ends abnormally is told as a refused one is, with
        // the sentence of a task that could not finish.
        std::optional<TaskFailure> failed;
        try {
            run_skill_from_start(press, log, id);
        } catch (const std::exception& e) {
            failed = TaskFailure{e.what()};
        } catch (...) {
            failed = TaskFailure{"a shortcut start ended abnormally"};
        }
        if (failed) announce_start_error(press.shell, ui_error_from_task_failure(std::move(*failed), log));
    });
}

void run_skill_from_start(const StartPress& press, LogSink& log, std::string_view id) {
    if (press.captures.is_shortcut_capture_active()) return;
    auto map = load_start_methods(press.state, log);
    if (!map) return;
    if (!starts_of(*map, id).enabled) return;
    {
        // A slot whose lock an earlier failure broke counts as free here; the run's own claim decides.
        auto slot = press.state.active_run->lock();
        if (slot && (*slot)->has_value()) return;
    }
    auto answer =
        start_skill_run(press.shell, press.state, log, id, std::nullopt, std::nullopt, engine::RunTargets{});
    if (!answer) {
        announce_start_error(press.shell, answer.error());
        return;
    }
    if (!answer->cancelled && answer->failed + answer->partial > 0)
        (void)press.shell.emit_to("bar", kShortcutRunFailedEvent,
                                  core::json::write_json_document_as(*answer));
}

}  // namespace ostrel::desktop::runs
