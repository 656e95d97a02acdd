#pragma once
// The commands of the tab shelf: named sets of links kept on this PC, filled from a browser reached
// over its DevTools port or from links the page gathered.
//   shelf_connect     {browser}: connects (dropping any connection first) and captures the tabs;
//                     busy guard                                              blocking, up to ~45 s
//   shelf_disconnect  drops the connection                                    blocking
//   shelf_save        {id, name, note, input, closeTabs}: keeps links or captured tabs, then closes
//                     those tabs when asked, once per connection; busy guard   blocking, up to ~30 s
//   shelf_list        {offset}: 50 entries, newest first                     blocking
//   shelf_update      {id, name, note}                                        blocking
//   shelf_delete      {id}; an id that is not there is no failure             blocking
//   shelf_open        {id, indices, connectionToken?}: through the connection when a token is
//                     given, else each link by the system; busy guard         blocking, up to ~35 s
//   shelf_copy        {id, indices}: the addresses, one per line (CR LF)      blocking
// None emits an event.
#include <span>

#include "commands/command_table.hpp"

namespace ostrel::desktop::commands {

std::span<const CommandRow> shelf_commands();

}  // namespace ostrel::desktop::commands
