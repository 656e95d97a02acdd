#pragma once
// What a press of a skill's start shortcut does. The chord's handler offers the press to the shortcut
// capture first; a press it does not take starts one task that checks the start is still in force and
// that nothing else runs, then runs the skill as `run_skill` would, with no input and no targets.
// No page waits for that run, so its failures become events:
//   ostrel://start-error            to every window, the UiError the run was refused with (its row's
//                                   key and values beside it in the event's frame)
//   ostrel://shortcut-run-failed    to "bar" only, the summary of a run that was not cancelled and
//                                   failed or partly failed an action
// Every refusal before the run (the capture, starts switched off, another action running) is silent.
#include <string>
#include <string_view>

#include "app/app_state.hpp"
#include "codecs/log_sink.hpp"
#include "shell/shell.hpp"
#include "shell/shell_types.hpp"
#include "shortcuts/shortcut_capture.hpp"

namespace ostrel::desktop::runs {

inline constexpr std::string_view kStartErrorEvent = "ostrel://start-error";
inline constexpr std::string_view kShortcutRunFailedEvent = "ostrel://shortcut-run-failed";

// What a press of a start shortcut reaches: the shell, the state (the starts, the exclusive-action
// slot, the run) and the capture the press is offered first. Everything it names outlives the
// program's threads; a copy is what a chord's handler takes with it.
struct StartPress {
    shell::Shell& shell;
    AppState& state;
    ShortcutCaptureSlot& captures;
};

// The handler registered for one chord of the skill `id`, `keys` being the method's text as stored.
shell::ShortcutHandler start_shortcut_handler(const StartPress& press, std::string keys, std::string id);

// On the main thread: the capture is offered the event; a press it leaves starts the skill's task.
void handle_start_shortcut_event(const StartPress& press, std::string_view keys, std::string_view id,
                                 shell::ShortcutState state);

// Drops the press while a capture is pending or just ended; otherwise the task goes to the blocking
// pool and nobody waits for it.
void dispatch_start_shortcut(const StartPress& press, std::string id);

// The task: silent unless the run was refused or went wrong.
void run_skill_from_start(const StartPress& press, LogSink& log, std::string_view id);

}  // namespace ostrel::desktop::runs
