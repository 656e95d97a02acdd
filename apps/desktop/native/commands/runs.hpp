#pragma once
// The commands of runs, modes, starts and shortcuts. On the main thread so far:
//   get_active_mode       the mode that is on, or null
//   get_mode_transition   the mode being switched on or off, or null
//   get_shortcut_status   the skills whose start shortcut is not registered, by id, and why
#include <span>

#include "commands/command_table.hpp"

namespace ostrel::desktop::commands {

std::span<const CommandRow> runs_commands();

}  // namespace ostrel::desktop::commands
