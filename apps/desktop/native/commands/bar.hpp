#pragma once
// The quick-access bar and the floating surfaces as the pages drive them: the hit rectangle and the
// bar's body, the drag (grab, move, drop, dock), the edge and the reset of the spots, the one size of a
// surface window and its focus; the bar's options, pinning, summon, collapse and show.
#include <span>

#include "commands/command_table.hpp"

namespace ostrel::desktop::commands {

inline constexpr std::string_view kSpotResetEvent = "ostrel://spot-reset";

std::span<const CommandRow> bar_commands();

}  // namespace ostrel::desktop::commands
