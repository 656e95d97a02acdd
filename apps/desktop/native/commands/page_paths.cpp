/*
 * Judges a page's path in two steps: control characters are refused for either system, then the
 * path must be absolute by the rule of the system that opens it.
 */
#include "commands/page_paths.hpp"

#include "devices/program_file.hpp"
#include "ostrel-core/text/unicode.hpp"

namespace ostrel::desktop::commands {

bool is_usable_page_path(std::string_view path, PathSystem system) {
    if (core::has_control_character(path)) return false;
    return system == PathSystem::Windows ? devices::is_absolute_windows_path(path)
                                         : is_absolute_on_this_system(path);
}

std::expected<std::string_view, UiError> page_path(std::string_view path, PathSystem system,
                                                   std::string_view refusal) {
    if (!is_usable_page_path(path, system)) return refuse(refusal);
    // Still a view of the caller's text, so that text has to outlive the result.
    return path;
}

}  // namespace ostrel::desktop::commands
