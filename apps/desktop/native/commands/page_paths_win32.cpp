/*
 * Applies the rule of PathSystem::Windows, so here both PathSystem values accept the same paths.
 */
#include "commands/page_paths.hpp"

#include "devices/program_file.hpp"

namespace ostrel::desktop::commands {

bool is_absolute_on_this_system(std::string_view path) { return devices::is_absolute_windows_path(path); }

}  // namespace ostrel::desktop::commands
