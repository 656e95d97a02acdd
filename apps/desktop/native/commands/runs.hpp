#pragma once
// The commands of runs, modes, starts and shortcuts:
//   run_skill             runs a saved skill or a built-in template by its id (blocking pool)
//   try_skill             runs an unsaved skill from the editor (blocking pool)
//   cancel_run            stops whatever holds the exclusive-action slot, without waiting
//   stop_active_mode      turns the mode that is on off (blocking pool)
// and on the main thread:
//   get_active_mode       the mode that is on, or null
//   get_mode_transition   the mode being switched on or off, or null
//   get_shortcut_status   the skills whose start shortcut is not registered, by id, and why
#include <span>

#include "commands/command_table.hpp"

namespace ostrel::desktop::commands {

std::span<const CommandRow> runs_commands();

}  // namespace ostrel::desktop::commands
