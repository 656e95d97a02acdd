#pragma once
// The first-run guide and the drawer: get/advance/dismiss/reset of the guide, open_drawer,
// toggle_drawer and close_pad. Their failures are plain texts.
#include <span>

#include "commands/command_table.hpp"

namespace ostrel::desktop::commands {

std::span<const CommandRow> pad_entry_commands();

}  // namespace ostrel::desktop::commands
