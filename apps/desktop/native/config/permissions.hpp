#pragma once
// Which of the shell's own commands ("plugin:NAME|COMMAND") a page may call, and from which window.
// The program grants its own embedded pages one capability in the four windows; resolved, it is one
// table of allowed names, each granted in all four windows, with nothing denied. The program's own
// commands (names without the prefix) are outside the check: the shell hands them on unchecked.
#include <span>
#include <string_view>

namespace ostrel::desktop::config {

inline constexpr std::string_view kPluginPrefix = "plugin:";

// Where a call comes from: the program's own embedded pages, or anything else.
enum class CallContext { Local, Remote };

// The allowed full names, in ascending byte order.
std::span<const std::string_view> allowed_plugin_commands();
// The windows every grant names, in name order.
std::span<const std::string_view> granted_windows();

bool is_plugin_command(std::string_view name);
// True when the page of window `label`, in `context`, may call the plugin command `name`.
bool plugin_command_permitted(std::string_view name, std::string_view label, CallContext context);

}  // namespace ostrel::desktop::config
