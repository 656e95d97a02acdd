#pragma once
// The brightness commands, each on the blocking pool:
//   adjust_brightness {deviceId, value, sync}
//                               sets one monitor, or every adjustable one when `sync` is on, under the
//                               exclusive-action slot; one result per monitor, device-changed at most once
//   get_brightness_sync         whether brightness changes go to every monitor (brightness_sync_v1)
//   set_brightness_sync {on}    stores it and tells every window (ostrel://brightness-sync)
//   get_brightness_monitor      the monitor the shared sliders adjust (brightness_monitor_v1), or null
//   set_brightness_monitor {id} stores it and tells every window (ostrel://brightness-monitor)
// The two preferences are only kept and announced; choosing the monitor never changes Windows' primary
// display, and `adjust_brightness` takes `sync` from its own argument.
#include <cstdint>
#include <span>

#include "codecs/device_records.hpp"
#include "codecs/log_sink.hpp"
#include "commands/command_table.hpp"
#include "ostrel-engine/cancel_token.hpp"
#include "ostrel-engine/platform_ops.hpp"

namespace ostrel::desktop::commands {

inline constexpr std::string_view kBrightnessSyncEvent = "ostrel://brightness-sync";
inline constexpr std::string_view kBrightnessMonitorEvent = "ostrel://brightness-monitor";

std::span<const CommandRow> brightness_commands();

// One monitor of `adjust_brightness`: left alone once the action is cancelled ("조절을 취소했습니다"),
// otherwise changed and read back; a read-back that is not a percent is "밝기를 확인하지 못했습니다".
// Every failure is the monitor's result, never the command's.
BrightnessResult apply_brightness_to_monitor(engine::DeviceInfo monitor, std::uint8_t percent,
                                             const engine::CancelToken& cancel,
                                             const engine::PlatformOps& platform, LogSink& log);

}  // namespace ostrel::desktop::commands
