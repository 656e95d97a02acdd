#include <cstdlib>

#include "internal/app_data_fallback.hpp"
#include "ostrel-core/support/app_folders.hpp"
#include "ostrel-core/support/utf8_path.hpp"

namespace ostrel::core {

const std::string_view kNoRoamingAppDataFolder = "APPDATA must be set on Windows";

std::optional<std::string> process_environment(std::string_view name) {
    // The narrow environment is in the ANSI code page; the wide one converts to UTF-8 exactly.
    const wchar_t* value = _wgetenv(path_from_utf8(name).c_str());
    if (value == nullptr) return std::nullopt;
    return path_to_utf8(std::filesystem::path(value));
}

std::optional<std::filesystem::path> fallback_app_data_folder(const EnvironmentLookup&, std::string_view,
                                                              std::string_view) {
    return std::nullopt;
}

}  // namespace ostrel::core
