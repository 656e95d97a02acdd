/*
 * Carries out device commands by handing them to Windows. Opening settings goes to the shell as an
 * ms-settings address, and the other commands are sent as a simulated key press and release. One
 * mapping supplies both the key code and the operation name used if sending fails, so the two stay
 * together.
 */
#include "ostrel-platform-windows/media_keys.hpp"

#include <array>

#include "ostrel-core/support/overloaded.hpp"
#include "ostrel-core/support/unreachable.hpp"
#include "ostrel-platform-windows/apps.hpp"

namespace ostrel::platform {
namespace {
namespace pe = engine::platform_error;
namespace op = engine::operation_text;
namespace dc = core::device_command;
}  // namespace

// std::visit needs an answer for each alternative, so a new command without a branch here does not
// compile. An empty result means the command has no key.
std::optional<MediaKey> media_key_of(const core::DeviceCommand& command) {
    return std::visit(core::Overloaded{
                          [](const dc::PlayPause&) -> std::optional<MediaKey> {
                              return MediaKey{0xB3, op::kPlayPause};
                          },
                          [](const dc::NextTrack&) -> std::optional<MediaKey> {
                              return MediaKey{0xB0, op::kNextTrack};
                          },
                          [](const dc::PreviousTrack&) -> std::optional<MediaKey> {
                              return MediaKey{0xB1, op::kPreviousTrack};
                          },
                          [](const dc::ToggleMute&) -> std::optional<MediaKey> {
                              return MediaKey{0xAD, op::kToggleMute};
                          },
                          [](const dc::VolumeUp&) -> std::optional<MediaKey> {
                              return MediaKey{0xAF, op::kVolumeUp};
                          },
                          [](const dc::VolumeDown&) -> std::optional<MediaKey> {
                              return MediaKey{0xAE, op::kVolumeDown};
                          },
                          [](const dc::OpenSettings&) -> std::optional<MediaKey> { return std::nullopt; },
                      },
                      command);
}

// The addresses are string literals, so the returned view stays valid for the life of the program.
std::string_view settings_address(core::SettingsDestination destination) {
    using enum core::SettingsDestination;
    switch (destination) {
        case Sound:
            return "ms-settings:sound";
        case Bluetooth:
            return "ms-settings:bluetooth";
        case Display:
            return "ms-settings:display";
        case Network:
            return "ms-settings:network";
        case Clipboard:
            return "ms-settings:clipboard";
        case DefaultApps:
            return "ms-settings:defaultapps";
    }
    // Reached only by a value that matches none of the cases above.
    OSTREL_UNREACHABLE("a settings destination outside its enum");
}

engine::PlatformResult<void> run_device_command(const Systems& systems, const core::DeviceCommand& command) {
    // Must come first: media_key_of is empty for this command, and the result below is
    // dereferenced without a check.
    if (const auto* settings = std::get_if<dc::OpenSettings>(&command))
        return shell_open(systems.shell, settings_address(settings->destination), op::kOpenSettings);
    const MediaKey key = *media_key_of(command);
    // Press and release go out together in one call. Without the second event the key would stay
    // down.
    const std::array<win::KeyboardInput, 2> events{{
        {.virtual_key = key.virtual_key},
        {.virtual_key = key.virtual_key, .flags = win::key_flag::kKeyUp},
    }};
    // The result is the number of events accepted. Anything but 2 is reported as a refusal under
    // the command's own operation name.
    if (systems.input.send_input(events) != events.size())
        return std::unexpected(engine::PlatformError(pe::PermissionDenied{std::string(key.operation)}));
    return {};
}

}  // namespace ostrel::platform
