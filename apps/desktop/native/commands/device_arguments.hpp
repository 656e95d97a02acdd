#pragma once
// The arguments of the two device commands that take a record of the skill model: `read_device`
// takes `setting`, a DeviceSetting ({"kind": …} with the variant's fields); `adjust_device` takes
// `command`, a SetDevice, as {"setting": …, "value": …} or as the pair [setting, value]. They are the
// model's own readers; a bad argument refuses the call before its handler runs, with
// "invalid args `K` for command `C`: " and the reader's message.
#include "commands/arguments.hpp"
#include "ostrel-core/model/device_params.hpp"
#include "ostrel-core/model_json/device_params.hpp"

namespace ostrel::desktop::commands {

struct ReadDeviceArgs {
    core::DeviceSetting setting;
};
inline constexpr auto kReadDeviceArgs =
    arguments<ReadDeviceArgs>(argument<&ReadDeviceArgs::setting>("setting"));

struct AdjustDeviceArgs {
    core::SetDevice command;
};
inline constexpr auto kAdjustDeviceArgs =
    arguments<AdjustDeviceArgs>(argument<&AdjustDeviceArgs::command>("command"));

}  // namespace ostrel::desktop::commands
