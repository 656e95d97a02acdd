#pragma once
// The tray icon "ostrel" and its menu: Open, Settings, Temporary pad, Quit, labelled in the interface
// language. A left click on the icon opens the home; the menu opens on the right click.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "app/home_window.hpp"
#include "surfaces/surface_state.hpp"

namespace ostrel::desktop {

inline constexpr std::string_view kTrayId = "ostrel";
inline constexpr std::string_view kTrayTooltip = "KESTOVAN";

// round(max(scale, 1) × 16) pixels; 16 without a primary monitor or with a scale that is not finite.
std::uint32_t tray_icon_size(const std::optional<shell::MonitorInfo>& primary);

// The four items, each label in the locale its own read of the setting gives.
std::vector<shell::TrayMenuItem> build_tray_menu(core::NamedLock<storage::Database>& storage);

// Builds the icon with its menu and handlers, once, at setup: the picture from the system at the
// primary monitor's size; the handlers open the home or the drawer.
shell::ShellResult<void> build_tray(const Home& home, const Surfaces& surfaces);

// Puts the menu in the current locale on the icon, and the tooltip again; nothing without an icon.
shell::ShellResult<void> relabel_tray(shell::Shell& shell, core::NamedLock<storage::Database>& storage);

// True when the pointer lies on the tray icon "ostrel"; false when the icon or its place is unknown.
bool cursor_on_tray_icon(shell::Shell& shell);

void on_tray_menu_event(const Home& home, const Surfaces& surfaces, std::string_view item_id);
void on_tray_icon_event(const Home& home, const shell::TrayIconEvent& event);

}  // namespace ostrel::desktop
