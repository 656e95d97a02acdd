/*
 * Describes at compile time how flows, target slots, conditions, steps and step operations map to
 * JSON. Small records list the keys of one variant, a tagged table gathers them under their names,
 * and ModelForm hands the outer table to the codec that reads and writes the type. Nested values
 * go through the declared JsonCodec classes, which is how a step can hold steps before the step
 * table is complete. The order of fields fixes the array form, and the order of variants fixes
 * which number stands for which tag.
 */
#pragma once
// The field tables of a flow, its targets and steps: the codecs of flow.cpp are built from them, and the
// pages' contract is written from them. Internal to the JSON forms of the model.
#include "ostrel-core/json/record.hpp"
#include "ostrel-core/json/tagged.hpp"
#include "ostrel-core/model_json/action.hpp"
#include "ostrel-core/model_json/device_params.hpp"
#include "ostrel-core/model_json/flow.hpp"
#include "ostrel-core/model_json/forms.hpp"
#include "ostrel-core/model_json/open_params.hpp"
#include "ostrel-core/model_json/plain_names.hpp"

namespace ostrel::core::json {
namespace flow_tables {

namespace tv = target_value;
// The app itself is read by its own codec, which also takes an array such as `["b","d"]`.
inline constexpr auto kAppValue =
    record<tv::App>("struct variant TargetValue::App", field<&tv::App::app>("app"));
inline constexpr auto kFilesValue =
    record<tv::Files>("struct variant TargetValue::Files", field<&tv::Files::paths>("paths"));
// A table of the same name exists in device_params_tables for another type. The nested namespaces
// keep them apart, so a file that opens both has to qualify the name.
inline constexpr auto kDeviceValue =
    record<tv::Device>("struct variant TargetValue::Device", field<&tv::Device::id>("id"));
// In buffered input the tag may be the variant's index: `{"kind":1,"paths":[]}` reads as the files
// value. Reordering these lines would change what such input means.
inline constexpr auto kTargetValue =
    internally_tagged<TargetValue>(NameTable<TargetValue>::tag_key, "internally tagged enum TargetValue",
                                   variant_body<RecordCodec<kAppValue>>(kTargetValueNames[0]),
                                   variant_body<RecordCodec<kFilesValue>>(kTargetValueNames[1]),
                                   variant_body<RecordCodec<kDeviceValue>>(kTargetValueNames[2]));

// `fixed` may be absent or null in the object form; the array form holds all four.
inline constexpr auto kTargetSlot =
    record<TargetSlot>("struct TargetSlot",  //
                       field<&TargetSlot::id>("id"), field<&TargetSlot::name>("name"),
                       field<&TargetSlot::kind>("kind"), optional_field<&TargetSlot::fixed>("fixed"));

namespace cd = condition;
// The key is required and null does not stand for a missing app: it fails with "expected struct
// AppRef".
inline constexpr auto kAppAvailable =
    record<cd::AppAvailable>("struct variant Condition::AppAvailable", field<&cd::AppAvailable::app>("app"));
inline constexpr auto kAppRunning =
    record<cd::AppRunning>("struct variant Condition::AppRunning", field<&cd::AppRunning::app>("app"));
inline constexpr auto kDeviceConnected = record<cd::DeviceConnected>(
    "struct variant Condition::DeviceConnected", field<&cd::DeviceConnected::id>("id"));
// Only the presence and type of `slot` are settled here; the table does not compare it with the
// targets of the surrounding flow.
inline constexpr auto kInputProvided = record<cd::InputProvided>("struct variant Condition::InputProvided",
                                                                 field<&cd::InputProvided::slot>("slot"));
// A record without fields: unlike `select_output`, it refuses every key beside the tag.
inline constexpr auto kCurrentTabDuplicate =
    record<cd::CurrentTabDuplicate>("struct variant Condition::CurrentTabDuplicate");
// Each index has to match the record beside it, as the name at that index is the tag under which
// the body is read and written.
inline constexpr auto kCondition =
    internally_tagged<Condition>(NameTable<Condition>::tag_key, "internally tagged enum Condition",
                                 variant_body<RecordCodec<kAppAvailable>>(kConditionNames[0]),
                                 variant_body<RecordCodec<kAppRunning>>(kConditionNames[1]),
                                 variant_body<RecordCodec<kDeviceConnected>>(kConditionNames[2]),
                                 variant_body<RecordCodec<kInputProvided>>(kConditionNames[3]),
                                 variant_body<RecordCodec<kCurrentTabDuplicate>>(kConditionNames[4]));

namespace bf = batch_file_operation;
inline constexpr auto kBatchCopy =
    record<bf::Copy>("struct variant BatchFileOperation::Copy", field<&bf::Copy::folder>("folder"));
inline constexpr auto kBatchMove =
    record<bf::Move>("struct variant BatchFileOperation::Move", field<&bf::Move::folder>("folder"));
// The array form follows this order: `["rename","p","s",1]` gives prefix p, suffix s and start 1.
// Prefix and suffix are both strings, so swapping the two lines would still read old arrays, but
// with the values exchanged.
inline constexpr auto kBatchRename =
    record<bf::Rename>("struct variant BatchFileOperation::Rename",  //
                       field<&bf::Rename::prefix>("prefix"), field<&bf::Rename::suffix>("suffix"),
                       field<&bf::Rename::start>("start"));
inline constexpr auto kBatchFileOperation = internally_tagged<BatchFileOperation>(
    NameTable<BatchFileOperation>::tag_key, "internally tagged enum BatchFileOperation",
    variant_body<RecordCodec<kBatchCopy>>(kBatchFileOperationNames[0]),
    variant_body<RecordCodec<kBatchMove>>(kBatchFileOperationNames[1]),
    variant_body<RecordCodec<kBatchRename>>(kBatchFileOperationNames[2]));

namespace td = target_device_operation;
// The percentage is held in an unsigned byte, so 255 is read and 256 is refused. A limit of 100 is
// not part of this table.
inline constexpr auto kVolumeOperation = record<td::Volume>("struct variant TargetDeviceOperation::Volume",
                                                            field<&td::Volume::percent>("percent"));
inline constexpr auto kOutputMuteOperation = record<td::OutputMute>(
    "struct variant TargetDeviceOperation::OutputMute", field<&td::OutputMute::muted>("muted"));
inline constexpr auto kMicrophoneMuteOperation = record<td::MicrophoneMute>(
    "struct variant TargetDeviceOperation::MicrophoneMute", field<&td::MicrophoneMute::muted>("muted"));
inline constexpr auto kBrightnessOperation = record<td::Brightness>(
    "struct variant TargetDeviceOperation::Brightness", field<&td::Brightness::percent>("percent"));
// The last variant is a unit, not an empty record, so `{"kind":"select_output","muted":true}` is
// accepted. The array form is stricter and refuses an element after the tag.
inline constexpr auto kTargetDeviceOperation = internally_tagged<TargetDeviceOperation>(
    NameTable<TargetDeviceOperation>::tag_key, "internally tagged enum TargetDeviceOperation",
    variant_body<RecordCodec<kVolumeOperation>>(kTargetDeviceOperationNames[0]),
    variant_body<RecordCodec<kOutputMuteOperation>>(kTargetDeviceOperationNames[1]),
    variant_body<RecordCodec<kMicrophoneMuteOperation>>(kTargetDeviceOperationNames[2]),
    variant_body<RecordCodec<kBrightnessOperation>>(kTargetDeviceOperationNames[3]),
    unit_variant(kTargetDeviceOperationNames[4], "unit variant TargetDeviceOperation::SelectOutput"));

// The steps. `on_error` left out is `stop` (also off the end of the array form); `preset` left out
// is none, but the array form must hold it (null for none).
namespace fs = flow_step;
// Both keys are required, and `duplicates_only` must be a real boolean: 1 is refused.
inline constexpr auto kEachTabStep = record<fs::EachTab>(
    "struct variant FlowStep::EachTab",  //
    field<&fs::EachTab::operation>("operation"), field<&fs::EachTab::duplicates_only>("duplicates_only"));
// Because `on_error` comes last, an array may end before it: `["action",a]` stops on failure,
// `["action",a,"continue"]` goes on. A required field placed after it would take that shorthand
// away.
inline constexpr auto kActionStep =
    record<fs::Action>("struct variant FlowStep::Action",  //
                       field<&fs::Action::action>("action"),
                       defaulted_field<&fs::Action::on_error, FailurePolicy::Stop>("on_error"));
inline constexpr auto kParallelStep =
    record<fs::Parallel>("struct variant FlowStep::Parallel", field<&fs::Parallel::actions>("actions"));
// Both branches have to be present, even when empty; a missing `else_steps` is an error. Their
// elements are steps again and are read through JsonCodec<FlowStep>, so nesting needs no table of
// its own.
inline constexpr auto kIfStep =
    record<fs::If>("struct variant FlowStep::If",  //
                   field<&fs::If::condition>("condition"), field<&fs::If::then_steps>("then_steps"),
                   field<&fs::If::else_steps>("else_steps"));
// Unlike `defaulted_field`, `optional_field` accepts null but cannot be left off the end of an
// array: `["target_app","s"]` fails and `["target_app","s",null]` is read.
inline constexpr auto kTargetAppStep = record<fs::TargetApp>(
    "struct variant FlowStep::TargetApp",  //
    field<&fs::TargetApp::slot>("slot"), optional_field<&fs::TargetApp::preset>("preset"));
// Error messages count the defaulted field as well, so an array holding just the slot is told that
// 3 elements are expected although 2 would do.
inline constexpr auto kTargetDeviceStep = record<fs::TargetDevice>(
    "struct variant FlowStep::TargetDevice",  //
    field<&fs::TargetDevice::slot>("slot"), field<&fs::TargetDevice::operation>("operation"),
    defaulted_field<&fs::TargetDevice::on_error, FailurePolicy::Stop>("on_error"));
inline constexpr auto kEachFileStep =
    record<fs::EachFile>("struct variant FlowStep::EachFile",  //
                         field<&fs::EachFile::slot>("slot"), field<&fs::EachFile::operation>("operation"),
                         defaulted_field<&fs::EachFile::on_error, FailurePolicy::Stop>("on_error"));
// The id is read as a UUID string. Hyphens are optional, capitals and the `urn:uuid:` prefix are
// accepted, and a number is refused.
inline constexpr auto kCallStep =
    record<fs::Call>("struct variant FlowStep::Call", field<&fs::Call::skill_id>("skill_id"));
// An unsigned 32-bit count, so the longest wait is 4294967295 ms, a little under 50 days. Negative
// numbers, fractions and quoted numbers are refused.
inline constexpr auto kWaitStep =
    record<fs::Wait>("struct variant FlowStep::Wait", field<&fs::Wait::milliseconds>("milliseconds"));
// An empty `settings` list is valid, but a map is not.
inline constexpr auto kRememberStep =
    record<fs::Remember>("struct variant FlowStep::Remember",  //
                         field<&fs::Remember::name>("name"), field<&fs::Remember::settings>("settings"));
inline constexpr auto kRestoreStep =
    record<fs::Restore>("struct variant FlowStep::Restore", field<&fs::Restore::name>("name"));
// The order here is part of the accepted input: a buffered tag of 3 is `if`, 8 is `wait`, and 11
// is out of range. A new variant put in the middle would shift the numbers after it, while one
// added at the end leaves them alone.
inline constexpr auto kFlowStep =
    internally_tagged<FlowStep>(NameTable<FlowStep>::tag_key, "internally tagged enum FlowStep",
                                variant_body<RecordCodec<kEachTabStep>>(kFlowStepNames[0]),
                                variant_body<RecordCodec<kActionStep>>(kFlowStepNames[1]),
                                variant_body<RecordCodec<kParallelStep>>(kFlowStepNames[2]),
                                variant_body<RecordCodec<kIfStep>>(kFlowStepNames[3]),
                                variant_body<RecordCodec<kTargetAppStep>>(kFlowStepNames[4]),
                                variant_body<RecordCodec<kTargetDeviceStep>>(kFlowStepNames[5]),
                                variant_body<RecordCodec<kEachFileStep>>(kFlowStepNames[6]),
                                variant_body<RecordCodec<kCallStep>>(kFlowStepNames[7]),
                                variant_body<RecordCodec<kWaitStep>>(kFlowStepNames[8]),
                                variant_body<RecordCodec<kRememberStep>>(kFlowStepNames[9]),
                                variant_body<RecordCodec<kRestoreStep>>(kFlowStepNames[10]));

// `targets` left out is the empty list.
inline constexpr auto kFlow =
    record<Flow>("struct Flow",  //
                 defaulted_field<&Flow::targets>("targets"), field<&Flow::steps>("steps"));

}  // namespace flow_tables

// These specialisations stand outside flow_tables because a template cannot be specialised from a
// namespace nested inside its own.
template <>
struct ModelForm<TargetValue> {
    static constexpr std::string_view name = "TargetValue";
    using codec = InternallyTaggedCodec<flow_tables::kTargetValue>;
};
template <>
struct ModelForm<TargetSlot> {
    static constexpr std::string_view name = "TargetSlot";
    using codec = RecordCodec<flow_tables::kTargetSlot>;
};
template <>
struct ModelForm<Condition> {
    static constexpr std::string_view name = "Condition";
    using codec = InternallyTaggedCodec<flow_tables::kCondition>;
};
template <>
struct ModelForm<BatchFileOperation> {
    static constexpr std::string_view name = "BatchFileOperation";
    using codec = InternallyTaggedCodec<flow_tables::kBatchFileOperation>;
};
template <>
struct ModelForm<TargetDeviceOperation> {
    static constexpr std::string_view name = "TargetDeviceOperation";
    using codec = InternallyTaggedCodec<flow_tables::kTargetDeviceOperation>;
};
template <>
struct ModelForm<FlowStep> {
    static constexpr std::string_view name = "FlowStep";
    using codec = InternallyTaggedCodec<flow_tables::kFlowStep>;
};
// A flow has no tag to choose a variant by, so its table goes straight to the record codec.
template <>
struct ModelForm<Flow> {
    static constexpr std::string_view name = "Flow";
    using codec = RecordCodec<flow_tables::kFlow>;
};

}  // namespace ostrel::core::json
