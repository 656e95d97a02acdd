#pragma once
// Reading the device vocabulary and the device actions' parameters from JSON.
#include "ostrel-core/model/device_params.hpp"
#include "ostrel-core/model_json/declare.hpp"

namespace ostrel::core::json {

OSTREL_DECLARE_JSON_CODEC(ToggleAudioDevice);
OSTREL_DECLARE_JSON_CODEC(DeviceSetting);  // tag `kind`
OSTREL_DECLARE_JSON_CODEC(DeviceValue);    // adjacently tagged: `kind` and `value`, either order
OSTREL_DECLARE_JSON_CODEC(SetDevice);
OSTREL_DECLARE_JSON_CODEC(DeviceCommand);  // tag `command`; named "Wire" in its messages

}  // namespace ostrel::core::json
