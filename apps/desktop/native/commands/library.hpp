#pragma once
// The skill library on the pages (all on the blocking pool):
//   list_skills           the library list: offered stored skills, then offered templates
//   get_skill             one skill whole, hidden ones too; null for an unknown id
//   count_hidden_buttons  how many stored skills are kept but not listed
//   duplicate_skill       a copy of a stored skill under a new id
//   rename_skill          a new name (claims the exclusive-action slot)
//   delete_skill          the skill and what hangs on it removed (claims the slot)
//   list_button_details   per listed button its action, its shortcut and what it opens that is gone
//   save_skill            a skill stored on its own (claims the slot)
//   save_skill_setup      the button editor's save: skill, look, shortcut, picked program (claims the
//                         slot)
//   startup               the first payload a window asks for: the library list and whether the
//                         installed-app list was read
//   get_reservations      a schedule skill's reservations, earliest due first (async)
//   cancel_reservations   its pending reservations cancelled (async; claims the slot)
#include <span>

#include "commands/command_table.hpp"

namespace ostrel::desktop::commands {

std::span<const CommandRow> library_commands();

}  // namespace ostrel::desktop::commands
