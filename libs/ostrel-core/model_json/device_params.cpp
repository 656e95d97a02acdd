/*
 * Gives the declared device codecs their bodies by forwarding each reader and writer to the codec
 * that ModelForm builds from the type's field table.
 */
#include "ostrel-core/model_json/device_params.hpp"

#include "ostrel-core/model_json/device_params_tables.hpp"

namespace ostrel::core::json {
using namespace device_params_tables;

OSTREL_DEFINE_JSON_CODEC(ToggleAudioDevice, ModelForm<ToggleAudioDevice>::codec)
OSTREL_DEFINE_JSON_CODEC(DeviceSetting, ModelForm<DeviceSetting>::codec)
OSTREL_DEFINE_JSON_CODEC(DeviceValue, ModelForm<DeviceValue>::codec)
OSTREL_DEFINE_JSON_CODEC(SetDevice, ModelForm<SetDevice>::codec)
OSTREL_DEFINE_JSON_CODEC(DeviceCommand, ModelForm<DeviceCommand>::codec)

}  // namespace ostrel::core::json
