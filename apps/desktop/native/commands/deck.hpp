#pragma once
// The commands of the quick deck and of button appearances, each on the blocking pool under
// "storage lock":
//   list_quick_deck            the deck in order
//   save_quick_deck            replaces the whole deck, then announces ostrel://deck-changed
//   list_button_appearances    every saved button's look, by skill id
#include <span>

#include "commands/command_table.hpp"

namespace ostrel::desktop::commands {

inline constexpr std::string_view kDeckChangedEvent = "ostrel://deck-changed";

std::span<const CommandRow> deck_commands();

}  // namespace ostrel::desktop::commands
