#pragma once
// The parameters of the device actions (`set_device`, `toggle_audio_device`, `device_control`), and
// `DeviceSetting` and `DeviceValue`, the system's one vocabulary for a device setting and its value.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ostrel-core/model/names.hpp"

namespace ostrel::core {

enum class AudioDirection { Output, Input };
inline constexpr auto kAudioDirectionNames = std::to_array<std::string_view>({"output", "input"});
OSTREL_NAME_TABLE(AudioDirection, kAudioDirectionNames);

// A run makes `b` the default device of `direction` when `a` is the current default, else `a`.
struct ToggleAudioDevice {
    AudioDirection direction = AudioDirection::Output;
    std::string a;  // device id
    std::string b;  // device id
    bool operator==(const ToggleAudioDevice&) const = default;
};

// One setting of one device. `OutputDevice` is the system's default playback device for each of the
// three audio roles, and names no device of its own.
namespace device_setting {
struct Volume {
    std::string device_id;
    bool operator==(const Volume&) const = default;
};
struct OutputMute {
    std::string device_id;
    bool operator==(const OutputMute&) const = default;
};
struct MicrophoneMute {
    std::string device_id;
    bool operator==(const MicrophoneMute&) const = default;
};
struct Brightness {
    std::string device_id;
    bool operator==(const Brightness&) const = default;
};
struct OutputDevice {
    bool operator==(const OutputDevice&) const = default;
};
}  // namespace device_setting
using DeviceSetting =
    std::variant<device_setting::Volume, device_setting::OutputMute, device_setting::MicrophoneMute,
                 device_setting::Brightness, device_setting::OutputDevice>;
inline constexpr auto kDeviceSettingNames = std::to_array<std::string_view>(
    {"volume", "output_mute", "microphone_mute", "brightness", "output_device"});
OSTREL_UNION_NAME_TABLE(DeviceSetting, "kind", kDeviceSettingNames);

// The value of a setting, written with its tag under `kind` and its content under `value`.
namespace device_value {
struct Percent {
    std::uint8_t value = 0;  // volume, brightness
    bool operator==(const Percent&) const = default;
};
struct Toggle {
    bool value = false;  // for the mute settings, true is muted
    bool operator==(const Toggle&) const = default;
};
struct OutputRoles {
    std::vector<std::string> value;  // device ids for the roles console, multimedia, communications
    bool operator==(const OutputRoles&) const = default;
};
}  // namespace device_value
using DeviceValue = std::variant<device_value::Percent, device_value::Toggle, device_value::OutputRoles>;
inline constexpr auto kDeviceValueNames =
    std::to_array<std::string_view>({"percent", "toggle", "output_roles"});
OSTREL_UNION_NAME_TABLE(DeviceValue, "kind", kDeviceValueNames);
// The key that holds a DeviceValue's content.
inline constexpr std::string_view kDeviceValueContentKey = "value";

// Which value goes with which setting is a validation rule, not a property of the record.
struct SetDevice {
    DeviceSetting setting;
    DeviceValue value;
    bool operator==(const SetDevice&) const = default;
};

enum class SettingsDestination { Sound, Bluetooth, Display, Network, Clipboard, DefaultApps };
inline constexpr auto kSettingsDestinationNames = std::to_array<std::string_view>(
    {"sound", "bluetooth", "display", "network", "clipboard", "default_apps"});
OSTREL_NAME_TABLE(SettingsDestination, kSettingsDestinationNames);

// A media command or one of six settings pages; there is no free-form address, so the action can open
// these pages and nothing else.
namespace device_command {
struct PlayPause {
    bool operator==(const PlayPause&) const = default;
};
struct NextTrack {
    bool operator==(const NextTrack&) const = default;
};
struct PreviousTrack {
    bool operator==(const PreviousTrack&) const = default;
};
struct ToggleMute {
    bool operator==(const ToggleMute&) const = default;
};
struct VolumeUp {
    bool operator==(const VolumeUp&) const = default;
};
struct VolumeDown {
    bool operator==(const VolumeDown&) const = default;
};
struct OpenSettings {
    SettingsDestination destination = SettingsDestination::Sound;
    bool operator==(const OpenSettings&) const = default;
};
}  // namespace device_command
using DeviceCommand =
    std::variant<device_command::PlayPause, device_command::NextTrack, device_command::PreviousTrack,
                 device_command::ToggleMute, device_command::VolumeUp, device_command::VolumeDown,
                 device_command::OpenSettings>;
inline constexpr auto kDeviceCommandNames =
    std::to_array<std::string_view>({"play_pause", "next_track", "previous_track", "toggle_mute", "volume_up",
                                     "volume_down", "open_settings"});
OSTREL_UNION_NAME_TABLE(DeviceCommand, "command", kDeviceCommandNames);

}  // namespace ostrel::core
