#pragma once
// The app commands, each on the blocking pool:
//   list_apps                   the installed apps, read once per run and kept in the state
//   list_open_apps              the apps with open windows, named as the installed list names them,
//                               sorted by lower-cased name
//   inspect_app_file {path}     a program file picked by hand
//   save_app_binding {binding_id, display_name, target, kind}
//                               points a binding at a program, keeping its creation time
//   list_app_bindings           every binding by name, ASCII letters without case
//   app_icon {kind, target, large?}
//                               a program's icon, 64 or 256 pixels, as a PNG data URL or null
//   site_icon {url}             a web site's icon at 256 pixels, as a PNG data URL or null
// The two icon commands share the library's icon cache for the rest of the run; its lock is held for one
// lookup or one insert, never while an icon is drawn or fetched.
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "app/app_state.hpp"
#include "codecs/device_records.hpp"
#include "codecs/ui_error.hpp"
#include "commands/command_table.hpp"

namespace ostrel::desktop::commands {

std::span<const CommandRow> apps_commands();

// The installed apps as the picker offers them, once the state's list is filled; none before (it is
// never filled or waited for here).
std::vector<AppChoice> installed_choices(const AppState& state);

// Names the app as the first installed one of the same kind whose target is the same, ASCII letters
// compared without case; an app not installed keeps its name.
void name_as_installed(AppChoice& app, std::span<const AppChoice> installed);

// A web address as the site-icon check takes it: trimmed of white space, 1 to 2048 bytes, "http://" or
// "https://" first in any case, no control character. Answers the trimmed text, its case unchanged.
std::expected<std::string, UiError> check_web_address(std::string_view address);

}  // namespace ostrel::desktop::commands
