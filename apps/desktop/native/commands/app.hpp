#pragma once
// The commands of the program's own state: the interface language, the what's-new notice and the
// home window's kept intent. All are main-thread commands; get_ui_locale (from the language kept in
// memory) and take_main_intent (behind the home window's own lock) answer where the call arrives.
//   get_ui_locale            "ko" or "en" as stored ("ko" for anything else); a storage failure
//   set_ui_locale {locale}   stores "ko" or "en", relabels the tray, tells every window
//                            (ostrel://ui-locale-changed); anything else is refused
//   take_whats_new           "1.3.2" once after the version changed, else null
//   take_main_intent         the intent kept for a home page that was not ready yet, or null
#include <span>

#include "commands/command_table.hpp"

namespace ostrel::desktop::commands {

inline constexpr std::string_view kUiLocaleChangedEvent = "ostrel://ui-locale-changed";

std::span<const CommandRow> app_commands();

}  // namespace ostrel::desktop::commands
