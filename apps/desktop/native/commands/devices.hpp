#pragma once
// The device, window and study commands, each with its platform work on the blocking pool:
//   list_devices {kind?}        audio outputs, microphones and monitors, or one kind of them
//   read_device {setting}       one setting's value now
//   adjust_device {command}     changes one setting under the exclusive-action slot; answers the value
//                               read back and tells every window (device-changed)
//   list_windows                the monitors' work areas and the open windows where they stand
//   monitor_count               how many monitors the shell sees (main thread; 1 when it sees none)
//   study_mode {command}        starts or stops a study period; tells every window (study-changed)
//   study_status                the period under way, times in whole seconds
//   remembered_settings         the names of the remembered device-setting bundles
//   restore_settings {name, forget}
//                               puts a bundle back, or forgets it, under the exclusive-action slot
#include <span>

#include "commands/command_table.hpp"
#include "ostrel-core/model/device_params.hpp"

namespace ostrel::desktop::commands {

inline constexpr std::string_view kStudyChangedEvent = "study-changed";

std::span<const CommandRow> devices_commands();

// Checks the change, proves the device answers, applies it and answers the value read back (which may
// differ from the one asked for). A platform failure writes one "device" line naming the setting.
Answer<core::DeviceValue> change_device_setting(const engine::PlatformOps& platform,
                                                const core::SetDevice& change, LogSink& log);

// The event every window hears after a device changed.
inline constexpr std::string_view kDeviceChangedEvent = "device-changed";

}  // namespace ostrel::desktop::commands
