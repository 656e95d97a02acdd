#pragma once
// Media and volume keys, and the pages of the Windows Settings app a button may open. The keys act
// system-wide, so no window is brought back before they go out.
#include <cstdint>
#include <string_view>

#include "ostrel-engine/platform_ops.hpp"
#include "ostrel-platform-windows/systems.hpp"

namespace ostrel::platform {

// The virtual key of a key command and the operation text that names it in failures; none for
// `open_settings`.
struct MediaKey {
    std::uint16_t virtual_key = 0;
    std::string_view operation;
};
std::optional<MediaKey> media_key_of(const core::DeviceCommand& command);

// The Settings app's address of a page ("ms-settings:defaultapps" for `default_apps`).
std::string_view settings_address(core::SettingsDestination destination);

// A key command is one SendInput call with the key down and up; `open_settings` opens its page through
// the shell.
engine::PlatformResult<void> run_device_command(const Systems& systems, const core::DeviceCommand& command);

}  // namespace ostrel::platform
