#pragma once
// The floating surfaces' standing switches and the home window's close: get_panel, set_panel,
// get_edge_handle, set_edge_handle; the home window's close, its quickbar and editor intents, and
// quit_app.
#include <span>

#include "commands/command_table.hpp"

namespace ostrel::desktop::commands {

inline constexpr std::string_view kHandleChangedEvent = "ostrel://handle-changed";

std::span<const CommandRow> surface_commands();

}  // namespace ostrel::desktop::commands
