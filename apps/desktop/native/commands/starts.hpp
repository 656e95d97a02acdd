#pragma once
// The commands of start methods and of recording shortcuts:
//   get_starts               a skill's start methods, off with none when it has none
//   set_starts               replaces them and moves the skill's shortcut registration (exclusive)
//   shortcut_owner           who already holds a chord: an app key's label, a skill's name, or null
//   retry_failed_shortcuts   registers again what failed and answers the status (exclusive)
// and on the main thread:
//   set_shortcut_capture     starts or ends a page's recording of a shortcut
#include <span>

#include "commands/command_table.hpp"

namespace ostrel::desktop::commands {

std::span<const CommandRow> starts_commands();

}  // namespace ostrel::desktop::commands
