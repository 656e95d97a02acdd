#pragma once
// The commands of the browser: the desktop program's side of the companion extension.
//   list_tab_stashes       the 500 newest stashes                             blocking
//   rename_tab_stash       {id, name}                                         blocking
//   delete_tab_stash       {id}; an id that is not there is no failure         blocking
//   restore_tab_stash      {id, indices}: reopens a stash's tabs; busy guard   blocking, up to ~30 s
//   snapshot_browser_tabs  {browser?}: the open tabs, in one of five states    blocking, up to ~30 s
//   browser_connection     {browser?}: the live client's browser, or null      blocking
//   list_tab_sets, delete_tab_set {id}, stash_link {url, title?, into?}        blocking
//   companion_folder       the companion extension's folder                   main thread
//   open_companion_folder  opens it in the file manager                        blocking
// None emits an event.
#include <span>

#include "commands/command_table.hpp"

namespace ostrel::desktop::commands {

std::span<const CommandRow> browser_commands();

}  // namespace ostrel::desktop::commands
