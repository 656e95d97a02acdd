#pragma once
// Skill files and the activity log:
//   export_skill        writes a stored skill, its calls folded in, into a skill file (blocking pool)
//   inspect_skill_file  reads a skill file and describes what it would import; stores nothing (blocking)
//   import_skill        stores a skill a preview carried, under the id it carries (blocking)
//   export_events       writes the activity log to a path and answers how many events it holds (blocking)
//   save_usage_log      asks for a file with the save dialog and answers at once; the log is written on
//                       a thread of its own and its outcome told in a notification (async, never fails)
// None takes the exclusive-action slot or sends an event.
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "app/app_state.hpp"
#include "codecs/log_sink.hpp"
#include "codecs/ui_error.hpp"
#include "commands/command_table.hpp"
#include "process/background.hpp"
#include "shell/shell.hpp"

namespace ostrel::desktop::commands {

std::span<const CommandRow> files_commands();

// CSV when the path ends in ".csv" in any letter case, else JSON.
bool is_csv_path(std::string_view path);

// Streams the events into the file from one read under "storage lock"; the count is the number in the
// file.
std::expected<std::uint64_t, UiError> write_activity_log(AppState& state, std::string_view path,
                                                         LogSink& log);

// Opens the save dialog in the interface language; a picked path goes to finish_usage_log_save on a
// thread of its own among the program's threads, a cancelled dialog does nothing. All four outlive the
// dialog.
void open_activity_log_dialog(shell::Shell& shell, AppState& state, BackgroundThreads& threads, LogSink& log);

// Writes the log to `path` and shows the outcome as a notification; a notification that cannot be
// shown is let go.
void finish_usage_log_save(AppState& state, const std::string& path, LogSink& log);

}  // namespace ostrel::desktop::commands
