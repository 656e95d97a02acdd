#pragma once
// The settings page's commands, each a task of the async runtime; what touches the library, the
// sign-in registration or the system shell runs on the blocking pool:
//   get_theme            the stored `theme` as it is, or null; answered where the call arrives, from
//                        the value the state keeps beside the row
//   set_theme {theme?}   "light", "dark", or null for the system's; stores it, themes the windows'
//                        frames and tells every window (ostrel://theme-changed)
//   get_autostart        whether the program starts at sign-in
//   set_autostart {on}   registers or removes that start, for the running executable
//   open_data_folder     shows the data folder in the file manager
//   open_site {page}     opens a page of the product's web site in the person's language
//   about                the version and the library's path
// Beside them, the close-to-tray notice that closing the home window shows once.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "commands/command_table.hpp"

namespace ostrel::desktop::commands {

inline constexpr std::string_view kThemeChangedEvent = "ostrel://theme-changed";

std::span<const CommandRow> settings_commands();

// The web site's origin, and the address of one of its pages: the origin, "/en" when the interface is
// English, and the page's path. None for a page the site does not have ("home", "updates",
// "privacy", "support", compared exactly).
inline constexpr std::string_view kSiteOrigin = "https://kestovan.app";
std::optional<std::string> site_address(std::string_view page, std::string_view ui_locale);

// Shows a notification titled "KESTOVAN" with `text` from the blocking pool; any failure is dropped.
void post_close_to_tray_notice(shell::Shell& shell, AppState& state, std::string text);

}  // namespace ostrel::desktop::commands
