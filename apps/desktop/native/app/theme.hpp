#pragma once
// The native frames of the windows follow one stored choice, `theme`: "light", "dark", or no row for
// the system's.
#include <optional>
#include <string>
#include <string_view>

#include "ostrel-core/support/named_lock.hpp"
#include "ostrel-storage/database.hpp"
#include "shell/shell.hpp"

namespace ostrel::desktop {

inline constexpr std::string_view kThemeKey = "theme";

// "dark" and "light", compared exactly; anything else, or nothing, follows the system.
std::optional<shell::Theme> theme_from_text(std::optional<std::string_view> text);

// The stored choice under "storage lock"; a failed read counts as none.
std::optional<std::string> read_stored_theme(core::NamedLock<storage::Database>& storage);

// Sets the theme of main, bar, panel and popup, in that order, where the window exists; a window
// whose theme cannot be set is skipped.
void apply_theme_to_windows(shell::Shell& shell, const std::optional<std::string>& text);

}  // namespace ostrel::desktop
