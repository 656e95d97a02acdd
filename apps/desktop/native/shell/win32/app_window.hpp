#pragma once
// A page of the program opened as an app window of the user's Edge or Chrome (`--app=`), in a
// browser profile of the program's own, so the person's own browsing is neither seen nor touched.
#include <filesystem>
#include <optional>
#include <string>

#include "shell/shell_types.hpp"

namespace ostrel::desktop::shell::win32 {

// The installed Edge, else Chrome: the browsers' "App Paths" registration for the user and then for
// the machine, then their usual folders. None when neither is installed.
std::optional<std::filesystem::path> find_app_browser();

// Starts the browser on `url` in the profile folder (made when missing).
ShellResult<void> open_app_window(const std::filesystem::path& browser, const std::string& url,
                                  const std::filesystem::path& profile);

}  // namespace ostrel::desktop::shell::win32
