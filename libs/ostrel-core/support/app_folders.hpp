#pragma once
// Where the per-user application data lives. Windows names the folders in APPDATA (roaming) and
// LOCALAPPDATA (local). On other systems an unset variable falls back to the XDG folders, so both
// programs find the same place when they run here.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ostrel::core {

// The value of an environment variable, or none when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The process's own environment.
std::optional<std::string> process_environment(std::string_view name);

// The sentence a program that cannot run without the roaming folder ends with when there is none: it
// names what this system reads ("APPDATA must be set on Windows").
extern const std::string_view kNoRoamingAppDataFolder;

// APPDATA when set (even empty). Elsewhere than on Windows, when unset: $XDG_DATA_HOME, or
// $HOME/.local/share when that is unset, empty or not absolute. None when nothing applies.
std::optional<std::filesystem::path> roaming_app_data_folder(
    const EnvironmentLookup& env = process_environment);
// LOCALAPPDATA when set. Elsewhere than on Windows, when unset: $XDG_CONFIG_HOME, or $HOME/.config.
std::optional<std::filesystem::path> local_app_data_folder(
    const EnvironmentLookup& env = process_environment);

}  // namespace ostrel::core
