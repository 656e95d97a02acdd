/*
 * Reads the environment with getenv and supplies the fallback folders from the XDG variables or
 * HOME.
 */
#include <cstdlib>

#include "internal/app_data_fallback.hpp"
#include "ostrel-core/support/app_folders.hpp"

namespace ostrel::core {

const std::string_view kNoRoamingAppDataFolder = "APPDATA, XDG_DATA_HOME or HOME must be set";

std::optional<std::string> process_environment(std::string_view name) {
    // The copy adds the ending null that getenv needs and a string_view may lack.
    const char* value = std::getenv(std::string{name}.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string{value};
}

std::optional<std::filesystem::path> fallback_app_data_folder(const EnvironmentLookup& env,
                                                              std::string_view xdg_name,
                                                              std::string_view home_relative) {
    // The XDG rules ignore a value that is empty or relative.
    if (auto xdg = env(xdg_name); xdg && !xdg->empty() && xdg->front() == '/')
        return std::filesystem::path{*xdg};
    // With XDG_DATA_HOME=data (relative, so ignored) and HOME=/home/me, the result is
    // /home/me/.local/share.
    if (auto home = env("HOME"); home && !home->empty()) return std::filesystem::path{*home} / home_relative;
    return std::nullopt;
}

}  // namespace ostrel::core
