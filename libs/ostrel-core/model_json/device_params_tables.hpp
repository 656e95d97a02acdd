/*
 * Maps the JSON keys and tags of device settings, values and commands to C++ members at compile
 * time. Records list the members of one struct, tagged tables join such records under their tag
 * names, and the ModelForm specialisations at the end turn the outer tables into codecs. Reading
 * and writing both go from JsonCodec through ModelForm to the same table, so a key changed here
 * changes in both directions. Field order counts too, because a record can also be read from an
 * array.
 */
#pragma once
// The field tables of the device settings and commands: the codecs of device_params.cpp are built from them,
// and the pages' contract is written from them. Internal to the JSON forms of the model.
#include "ostrel-core/json/record.hpp"
#include "ostrel-core/json/tagged.hpp"
#include "ostrel-core/model_json/device_params.hpp"
#include "ostrel-core/model_json/forms.hpp"
#include "ostrel-core/model_json/plain_names.hpp"

namespace ostrel::core::json {
namespace device_params_tables {

// All three keys are required, since a plain `field` has no default. The array form takes the
// values in the order listed.
inline constexpr auto kToggleAudioDevice =
    record<ToggleAudioDevice>("struct ToggleAudioDevice",  //
                              field<&ToggleAudioDevice::direction>("direction"),
                              field<&ToggleAudioDevice::a>("a"), field<&ToggleAudioDevice::b>("b"));

// The first argument is the text an error prints after "expected", as in "expected struct variant
// FlowStep::Wait with 1 element", so rewording it changes the messages.
inline constexpr auto kVolumeSetting = record<device_setting::Volume>(
    "struct variant DeviceSetting::Volume", field<&device_setting::Volume::device_id>("device_id"));
inline constexpr auto kOutputMuteSetting = record<device_setting::OutputMute>(
    "struct variant DeviceSetting::OutputMute", field<&device_setting::OutputMute::device_id>("device_id"));
inline constexpr auto kMicrophoneMuteSetting =
    record<device_setting::MicrophoneMute>("struct variant DeviceSetting::MicrophoneMute",
                                           field<&device_setting::MicrophoneMute::device_id>("device_id"));
inline constexpr auto kBrightnessSetting = record<device_setting::Brightness>(
    "struct variant DeviceSetting::Brightness", field<&device_setting::Brightness::device_id>("device_id"));
// With no fields listed, a `device_id` sent beside this tag is refused as an unknown field.
inline constexpr auto kOutputDeviceSetting =
    record<device_setting::OutputDevice>("struct variant DeviceSetting::OutputDevice");
// Body and name are paired by a hand-written index, so they have to move together. Position
// matters as well: a buffered tag may be a number, and 0 then picks the first variant.
inline constexpr auto kDeviceSetting = internally_tagged<DeviceSetting>(
    NameTable<DeviceSetting>::tag_key, "internally tagged enum DeviceSetting",
    variant_body<RecordCodec<kVolumeSetting>>(kDeviceSettingNames[0]),
    variant_body<RecordCodec<kOutputMuteSetting>>(kDeviceSettingNames[1]),
    variant_body<RecordCodec<kMicrophoneMuteSetting>>(kDeviceSettingNames[2]),
    variant_body<RecordCodec<kBrightnessSetting>>(kDeviceSettingNames[3]),
    variant_body<RecordCodec<kOutputDeviceSetting>>(kDeviceSettingNames[4]));

// The content is read by the codec of a plain type, so a number may be anything from 0 to 255; no
// limit of 100 is applied here.
inline constexpr auto kDeviceValue = adjacently_tagged<DeviceValue>(
    NameTable<DeviceValue>::tag_key, kDeviceValueContentKey, "adjacently tagged enum DeviceValue",
    content_variant<JsonCodec<std::uint8_t>>(kDeviceValueNames[0]),
    content_variant<JsonCodec<bool>>(kDeviceValueNames[1]),
    content_variant<JsonCodec<std::vector<std::string>>>(kDeviceValueNames[2]));

// The two halves are read independently: nothing in this table checks that the kind of value suits
// the setting.
inline constexpr auto kSetDevice =
    record<SetDevice>("struct SetDevice",  //
                      field<&SetDevice::setting>("setting"), field<&SetDevice::value>("value"));

// The commands without data still get a record each, because its empty field list is what makes
// extra keys an error.
inline constexpr auto kPlayPause = record<device_command::PlayPause>("struct variant Wire::PlayPause");
inline constexpr auto kNextTrack = record<device_command::NextTrack>("struct variant Wire::NextTrack");
inline constexpr auto kPreviousTrack =
    record<device_command::PreviousTrack>("struct variant Wire::PreviousTrack");
inline constexpr auto kToggleMute = record<device_command::ToggleMute>("struct variant Wire::ToggleMute");
inline constexpr auto kVolumeUp = record<device_command::VolumeUp>("struct variant Wire::VolumeUp");
inline constexpr auto kVolumeDown = record<device_command::VolumeDown>("struct variant Wire::VolumeDown");
inline constexpr auto kOpenSettings = record<device_command::OpenSettings>(
    "struct variant Wire::OpenSettings", field<&device_command::OpenSettings::destination>("destination"));
inline constexpr auto kDeviceCommand =
    internally_tagged<DeviceCommand>(NameTable<DeviceCommand>::tag_key, "internally tagged enum Wire",
                                     variant_body<RecordCodec<kPlayPause>>(kDeviceCommandNames[0]),
                                     variant_body<RecordCodec<kNextTrack>>(kDeviceCommandNames[1]),
                                     variant_body<RecordCodec<kPreviousTrack>>(kDeviceCommandNames[2]),
                                     variant_body<RecordCodec<kToggleMute>>(kDeviceCommandNames[3]),
                                     variant_body<RecordCodec<kVolumeUp>>(kDeviceCommandNames[4]),
                                     variant_body<RecordCodec<kVolumeDown>>(kDeviceCommandNames[5]),
                                     variant_body<RecordCodec<kOpenSettings>>(kDeviceCommandNames[6]));

}  // namespace device_params_tables

// The codec named here has to be the table's own. JsonCodec of the same type forwards to this one,
// so naming it would recurse without end.
template <>
struct ModelForm<ToggleAudioDevice> {
    static constexpr std::string_view name = "ToggleAudioDevice";
    using codec = RecordCodec<device_params_tables::kToggleAudioDevice>;
};
template <>
struct ModelForm<DeviceSetting> {
    static constexpr std::string_view name = "DeviceSetting";
    using codec = InternallyTaggedCodec<device_params_tables::kDeviceSetting>;
};
template <>
struct ModelForm<DeviceValue> {
    static constexpr std::string_view name = "DeviceValue";
    using codec = AdjacentlyTaggedCodec<device_params_tables::kDeviceValue>;
};
template <>
struct ModelForm<SetDevice> {
    static constexpr std::string_view name = "SetDevice";
    using codec = RecordCodec<device_params_tables::kSetDevice>;
};
template <>
struct ModelForm<DeviceCommand> {
    static constexpr std::string_view name = "DeviceCommand";
    using codec = InternallyTaggedCodec<device_params_tables::kDeviceCommand>;
};

}  // namespace ostrel::core::json
