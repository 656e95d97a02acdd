#pragma once
// The two app keys as the settings page reads and changes them: get_bar_hotkey, set_bar_hotkey,
// get_pad_hotkey, set_pad_hotkey.
#include <span>

#include "commands/command_table.hpp"

namespace ostrel::desktop::commands {

std::span<const CommandRow> app_key_commands();

}  // namespace ostrel::desktop::commands
