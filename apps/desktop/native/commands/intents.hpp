#pragma once
// The pages' ways into the home window: each shows it (building it when missing) and tells it where to
// open, as an intent announced to every window. None fails.
//   open_dashboard_home                "ostrel://open-home"
//   open_settings                      "ostrel://open-settings"
//   open_pad_editor                    "ostrel://open-pad-editor"
//   open_dashboard_create {openOnly?}  "ostrel://open-create", "open" or null
//   open_main_window                   no event: the home keeps the page it was on
#include <span>

#include "commands/command_table.hpp"

namespace ostrel::desktop::commands {

std::span<const CommandRow> intent_commands();

}  // namespace ostrel::desktop::commands
