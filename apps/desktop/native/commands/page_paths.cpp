#include "commands/page_paths.hpp"

#include "devices/program_file.hpp"
#include "ostrel-core/text/unicode.hpp"

namespace ostrel::desktop::commands {
namespace {

bool is_absolute_here(std::string_view path) {
#ifdef _WIN32
    return devices::is_absolute_windows_path(path);
#else
    return path.starts_with('/');
#endif
}

}  // namespace

bool is_usable_page_path(std::string_view path, PathSystem system) {
    if (core::has_control_character(path)) return false;
    return system == PathSystem::Windows ? devices::is_absolute_windows_path(path) : is_absolute_here(path);
}

std::expected<std::string_view, UiError> page_path(std::string_view path, PathSystem system,
                                                   std::string_view refusal) {
    if (!is_usable_page_path(path, system)) return refuse(refusal);
    return path;
}

}  // namespace ostrel::desktop::commands
