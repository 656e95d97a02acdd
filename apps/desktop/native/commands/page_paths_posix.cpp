/*
 * Absolute means a leading slash, so empty text is refused.
 */
#include "commands/page_paths.hpp"

namespace ostrel::desktop::commands {

bool is_absolute_on_this_system(std::string_view path) { return path.starts_with('/'); }

}  // namespace ostrel::desktop::commands
