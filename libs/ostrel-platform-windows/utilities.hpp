#pragma once
// The Windows utilities a button runs (system programs, the theme, sleep, the colour picker, the
// current window's place, the wallpaper, the lock screen, a timed shutdown and its cancel), and
// closing every window of an app.
#include <chrono>
#include <cstdint>
#include <string_view>

#include "ostrel-engine/platform_ops.hpp"
#include "ostrel-platform-windows/systems.hpp"

namespace ostrel::platform {

// Where the theme's two values live under HKEY_CURRENT_USER.
inline constexpr std::u16string_view kPersonalizeKey =
    u"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
inline constexpr std::u16string_view kAppsUseLightTheme = u"AppsUseLightTheme";
inline constexpr std::u16string_view kSystemUsesLightTheme = u"SystemUsesLightTheme";

// A timed shutdown is one minute to one day away.
inline constexpr std::uint16_t kShutdownMinutesMin = 1;
inline constexpr std::uint16_t kShutdownMinutesMax = 1440;

// How long `close_program` waits for the windows to go, and how often it looks.
inline constexpr std::chrono::milliseconds kCloseGrace{2000};
inline constexpr std::chrono::milliseconds kClosePollInterval{50};
inline constexpr std::string_view kStillOpenDetail = "The app is still open; check its save dialog";

engine::PlatformResult<void> run_windows_utility(const Systems& systems, const core::WindowsUtility& utility);

// Asks every window of the app to close and waits up to 2 seconds for them to go. Windows are matched
// by the app's program file (its shortcut's target for an Apps-folder item) or its app id.
engine::PlatformResult<void> close_program(const Systems& systems, const engine::ResolvedApp& app);

}  // namespace ostrel::platform
