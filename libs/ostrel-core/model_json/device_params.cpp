#include "ostrel-core/model_json/device_params.hpp"

#include "ostrel-core/json/record.hpp"
#include "ostrel-core/json/tagged.hpp"
#include "ostrel-core/model_json/plain_names.hpp"

namespace ostrel::core::json {
namespace {

constexpr auto kToggleAudioDevice =
    record<ToggleAudioDevice>("struct ToggleAudioDevice",  //
                              field<&ToggleAudioDevice::direction>("direction"),
                              field<&ToggleAudioDevice::a>("a"), field<&ToggleAudioDevice::b>("b"));

constexpr auto kVolumeSetting = record<device_setting::Volume>(
    "struct variant DeviceSetting::Volume", field<&device_setting::Volume::device_id>("device_id"));
constexpr auto kOutputMuteSetting = record<device_setting::OutputMute>(
    "struct variant DeviceSetting::OutputMute", field<&device_setting::OutputMute::device_id>("device_id"));
constexpr auto kMicrophoneMuteSetting =
    record<device_setting::MicrophoneMute>("struct variant DeviceSetting::MicrophoneMute",
                                           field<&device_setting::MicrophoneMute::device_id>("device_id"));
constexpr auto kBrightnessSetting = record<device_setting::Brightness>(
    "struct variant DeviceSetting::Brightness", field<&device_setting::Brightness::device_id>("device_id"));
constexpr auto kOutputDeviceSetting =
    record<device_setting::OutputDevice>("struct variant DeviceSetting::OutputDevice");
constexpr auto kDeviceSetting = internally_tagged<DeviceSetting>(
    NameTable<DeviceSetting>::tag_key, "internally tagged enum DeviceSetting",
    variant_body<RecordCodec<kVolumeSetting>>(kDeviceSettingNames[0]),
    variant_body<RecordCodec<kOutputMuteSetting>>(kDeviceSettingNames[1]),
    variant_body<RecordCodec<kMicrophoneMuteSetting>>(kDeviceSettingNames[2]),
    variant_body<RecordCodec<kBrightnessSetting>>(kDeviceSettingNames[3]),
    variant_body<RecordCodec<kOutputDeviceSetting>>(kDeviceSettingNames[4]));

constexpr auto kDeviceValue = adjacently_tagged<DeviceValue>(
    NameTable<DeviceValue>::tag_key, kDeviceValueContentKey, "adjacently tagged enum DeviceValue",
    content_variant<JsonCodec<std::uint8_t>>(kDeviceValueNames[0]),
    content_variant<JsonCodec<bool>>(kDeviceValueNames[1]),
    content_variant<JsonCodec<std::vector<std::string>>>(kDeviceValueNames[2]));

constexpr auto kSetDevice =
    record<SetDevice>("struct SetDevice",  //
                      field<&SetDevice::setting>("setting"), field<&SetDevice::value>("value"));

constexpr auto kPlayPause = record<device_command::PlayPause>("struct variant Wire::PlayPause");
constexpr auto kNextTrack = record<device_command::NextTrack>("struct variant Wire::NextTrack");
constexpr auto kPreviousTrack = record<device_command::PreviousTrack>("struct variant Wire::PreviousTrack");
constexpr auto kToggleMute = record<device_command::ToggleMute>("struct variant Wire::ToggleMute");
constexpr auto kVolumeUp = record<device_command::VolumeUp>("struct variant Wire::VolumeUp");
constexpr auto kVolumeDown = record<device_command::VolumeDown>("struct variant Wire::VolumeDown");
constexpr auto kOpenSettings = record<device_command::OpenSettings>(
    "struct variant Wire::OpenSettings", field<&device_command::OpenSettings::destination>("destination"));
constexpr auto kDeviceCommand =
    internally_tagged<DeviceCommand>(NameTable<DeviceCommand>::tag_key, "internally tagged enum Wire",
                                     variant_body<RecordCodec<kPlayPause>>(kDeviceCommandNames[0]),
                                     variant_body<RecordCodec<kNextTrack>>(kDeviceCommandNames[1]),
                                     variant_body<RecordCodec<kPreviousTrack>>(kDeviceCommandNames[2]),
                                     variant_body<RecordCodec<kToggleMute>>(kDeviceCommandNames[3]),
                                     variant_body<RecordCodec<kVolumeUp>>(kDeviceCommandNames[4]),
                                     variant_body<RecordCodec<kVolumeDown>>(kDeviceCommandNames[5]),
                                     variant_body<RecordCodec<kOpenSettings>>(kDeviceCommandNames[6]));

}  // namespace

OSTREL_DEFINE_JSON_CODEC(ToggleAudioDevice, RecordCodec<kToggleAudioDevice>)
OSTREL_DEFINE_JSON_CODEC(DeviceSetting, InternallyTaggedCodec<kDeviceSetting>)
OSTREL_DEFINE_JSON_CODEC(DeviceValue, AdjacentlyTaggedCodec<kDeviceValue>)
OSTREL_DEFINE_JSON_CODEC(SetDevice, RecordCodec<kSetDevice>)
OSTREL_DEFINE_JSON_CODEC(DeviceCommand, InternallyTaggedCodec<kDeviceCommand>)

}  // namespace ostrel::core::json
