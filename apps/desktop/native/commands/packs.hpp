#pragma once
// The built-in packs on the pages:
//   list_basic_packs     the three packs, browser first and device last (async, never fails)
//   list_basic_pack      the "browser-basics" pack alone (async)
//   duplicate_template   stores a copy of one template as a skill of the person's own (blocking pool)
// None takes the exclusive-action slot.
#include <span>

#include "commands/command_table.hpp"

namespace ostrel::desktop::commands {

std::span<const CommandRow> packs_commands();

}  // namespace ostrel::desktop::commands
