/*
 * Turns the stored theme text into a frame theme and sets it on the windows that exist at that
 * moment.
 */
#include "app/theme.hpp"

#include <array>

#include "ostrel-storage/settings.hpp"
#include "process/locks.hpp"

namespace ostrel::desktop {

std::optional<shell::Theme> theme_from_text(std::optional<std::string_view> text) {
    if (text == "dark") return shell::Theme::Dark;
    if (text == "light") return shell::Theme::Light;
    return std::nullopt;
}

std::optional<std::string> read_stored_theme(core::NamedLock<storage::Database>& storage) {
    // The temporary from take_lock lasts until this statement ends, so the lock covers the read
    // alone.
    auto value = storage::read_setting(*take_lock(storage), kThemeKey);
    if (!value) return std::nullopt;
    return std::move(*value);
}

void apply_theme_to_windows(shell::Shell& shell, const std::optional<std::string>& text) {
    static constexpr std::array<std::string_view, 4> kOrder{"main", "bar", "panel", "popup"};
    // No text and an unknown one such as "Dark" both give an empty theme, which is still set
    // below, so it replaces an earlier choice.
    const auto theme = theme_from_text(text ? std::optional<std::string_view>(*text) : std::nullopt);
    for (std::string_view label : kOrder) {
        if (shell.has_window(label)) (void)shell.set_theme(label, theme);
    }
}

}  // namespace ostrel::desktop
