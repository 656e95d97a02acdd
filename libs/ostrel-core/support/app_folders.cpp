/*
 * Picks a folder in two steps: the Windows variable first, then fallback_app_data_folder, whose
 * answer depends on the platform.
 */
#include "ostrel-core/support/app_folders.hpp"

#include "internal/app_data_fallback.hpp"
#include "ostrel-core/support/utf8_path.hpp"

namespace ostrel::core {
namespace {

std::optional<std::filesystem::path> folder_from(const EnvironmentLookup& env, std::string_view windows_name,
                                                 std::string_view xdg_name, std::string_view home_relative) {
    // Only being set counts: an APPDATA of "" is still used, and the fallback is not asked.
    if (auto value = env(windows_name)) return path_from_utf8(*value);
    return fallback_app_data_folder(env, xdg_name, home_relative);
}

}  // namespace

std::optional<std::filesystem::path> roaming_app_data_folder(const EnvironmentLookup& env) {
    return folder_from(env, "APPDATA", "XDG_DATA_HOME", ".local/share");
}

std::optional<std::filesystem::path> local_app_data_folder(const EnvironmentLookup& env) {
    return folder_from(env, "LOCALAPPDATA", "XDG_CONFIG_HOME", ".config");
}

}  // namespace ostrel::core
