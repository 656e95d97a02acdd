#include "ostrel-core/support/app_folders.hpp"

#include <cstdlib>

#include "ostrel-core/support/utf8_path.hpp"

namespace ostrel::core {
namespace {

std::optional<std::filesystem::path> folder_from(const EnvironmentLookup& env, std::string_view windows_name,
                                                 [[maybe_unused]] std::string_view xdg_name,
                                                 [[maybe_unused]] std::string_view home_relative) {
    if (auto value = env(windows_name)) return path_from_utf8(*value);
#ifdef _WIN32
    return std::nullopt;
#else
    // The XDG rules ignore a value that is empty or relative.
    if (auto xdg = env(xdg_name); xdg && !xdg->empty() && xdg->front() == '/')
        return std::filesystem::path{*xdg};
    if (auto home = env("HOME"); home && !home->empty()) return std::filesystem::path{*home} / home_relative;
    return std::nullopt;
#endif
}

}  // namespace

std::optional<std::string> process_environment(std::string_view name) {
#ifdef _WIN32
    // The narrow environment is in the ANSI code page; the wide one converts to UTF-8 exactly.
    const wchar_t* value = _wgetenv(path_from_utf8(name).c_str());
    if (value == nullptr) return std::nullopt;
    return path_to_utf8(std::filesystem::path(value));
#else
    const char* value = std::getenv(std::string{name}.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string{value};
#endif
}

std::optional<std::filesystem::path> roaming_app_data_folder(const EnvironmentLookup& env) {
    return folder_from(env, "APPDATA", "XDG_DATA_HOME", ".local/share");
}

std::optional<std::filesystem::path> local_app_data_folder(const EnvironmentLookup& env) {
    return folder_from(env, "LOCALAPPDATA", "XDG_CONFIG_HOME", ".config");
}

}  // namespace ostrel::core
