#pragma once
// Field tables for the reader tests: a few of the model's records as the model's own tables will
// declare them, a few small records made up to reach every field kind, and helpers that read one JSON
// text by each of the three roads and give the outcome as a text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel-core/json/buffered.hpp"
#include "ostrel-core/json/document.hpp"
#include "ostrel-core/json/names.hpp"
#include "ostrel-core/json/record.hpp"
#include "ostrel-core/json/tagged.hpp"
#include "ostrel-core/json/value.hpp"
#include "ostrel-core/model/device_params.hpp"
#include "ostrel-core/model/open_params.hpp"
#include "ostrel-core/model/skill.hpp"
#include "ostrel-core/model/utility_params.hpp"
#include "ostrel-core/model/window_text_params.hpp"

namespace ostrel::core::json {

// ---- Model records ----

inline constexpr auto kAppRefJson = record<AppRef>("struct AppRef",  //
                                                   field<&AppRef::binding_id>("binding_id"),
                                                   field<&AppRef::display_name>("display_name"));
template <>
struct JsonCodec<AppRef> : RecordCodec<kAppRefJson> {};

template <>
struct JsonCodec<IconKind> : PlainNameCodec<IconKind, kIconKindNames> {};
template <>
struct JsonCodec<WindowPreset> : PlainNameCodec<WindowPreset, kWindowPresetNames> {};

inline constexpr auto kIconRefJson = record<IconRef>("struct IconRef",  //
                                                     field<&IconRef::kind>("kind"),
                                                     field<&IconRef::value>("value"));
template <>
struct JsonCodec<IconRef> : RecordCodec<kIconRefJson> {};

// `input` reads as a bare unit variant (keys beside the tag dropped); `fixed` has one field.
inline constexpr auto kDocumentSourceFixedJson = record<document_source::Fixed>(
    "struct variant DocumentSource::Fixed", field<&document_source::Fixed::path>("path"));
inline constexpr auto kDocumentSourceJson = internally_tagged<DocumentSource>(
    "mode", "internally tagged enum DocumentSource",
    unit_variant("input", "unit variant DocumentSource::Input"),
    variant_body<RecordCodec<kDocumentSourceFixedJson>>("fixed"));
template <>
struct JsonCodec<DocumentSource> : InternallyTaggedCodec<kDocumentSourceJson> {};

inline constexpr auto kOpenDocumentParamsJson = record<OpenDocumentParams>(
    "struct OpenDocumentParams", field<&OpenDocumentParams::source>("source"));
template <>
struct JsonCodec<OpenDocumentParams> : RecordCodec<kOpenDocumentParamsJson> {};

// `stop` is a record without fields: every key beside the tag is refused.
inline constexpr auto kStudyStartJson = record<study_command::Start>(
    "struct variant StudyCommand::Start",  //
    field<&study_command::Start::minutes>("minutes"),
    field<&study_command::Start::keep_screen_on>("keep_screen_on"));
inline constexpr auto kStudyStopJson = record<study_command::Stop>("struct variant StudyCommand::Stop");
inline constexpr auto kStudyCommandJson = internally_tagged<StudyCommand>(
    "operation", "internally tagged enum StudyCommand",  //
    variant_body<RecordCodec<kStudyStartJson>>("start"),
    variant_body<RecordCodec<kStudyStopJson>>("stop"));
template <>
struct JsonCodec<StudyCommand> : InternallyTaggedCodec<kStudyCommandJson> {};

// Optional fields that the array form still needs (as null).
inline constexpr auto kProgramScheduleJson = record<ProgramSchedule>(
    "struct ProgramSchedule",  //
    field<&ProgramSchedule::app>("app"),
    optional_field<&ProgramSchedule::start_at>("start_at"),
    optional_field<&ProgramSchedule::close_at>("close_at"));
template <>
struct JsonCodec<ProgramSchedule> : RecordCodec<kProgramScheduleJson> {};

// An optional field with a default: it may also be left off the end of the array form.
inline constexpr auto kArrangeWindowParamsJson = record<ArrangeWindowParams>(
    "struct ArrangeWindowParams",  //
    field<&ArrangeWindowParams::target>("target"),
    field<&ArrangeWindowParams::preset>("preset"),
    defaulted_optional_field<&ArrangeWindowParams::monitor>("monitor"));
template <>
struct JsonCodec<ArrangeWindowParams> : RecordCodec<kArrangeWindowParamsJson> {};

// Adjacently tagged: "kind" names the variant, "value" holds its content.
inline constexpr auto kDeviceValueJson = adjacently_tagged<DeviceValue>(
    "kind", "value", "adjacently tagged enum DeviceValue",  //
    content_variant<IntegerCodec<std::uint8_t>>("percent"),
    content_variant<BoolCodec>("toggle"),
    content_variant<ListCodec<StringCodec>>("output_roles"));
template <>
struct JsonCodec<DeviceValue> : AdjacentlyTaggedCodec<kDeviceValueJson> {};

// ---- Records made up for the tests ----

// Three fields of three kinds.
struct Probe {
    std::uint8_t n = 0;
    std::string s;
    bool b = false;
    bool operator==(const Probe&) const = default;
};
inline constexpr auto kProbeJson = record<Probe>("struct Probe",  //
                                                 field<&Probe::n>("n"), field<&Probe::s>("s"), field<&Probe::b>("b"));
template <>
struct JsonCodec<Probe> : RecordCodec<kProbeJson> {};

// A defaulted list before a required one.
struct Steps {
    std::vector<AppRef> targets;
    std::vector<std::string> steps;
    bool operator==(const Steps&) const = default;
};
inline constexpr auto kStepsJson = record<Steps>("struct Steps",  //
                                                 defaulted_field<&Steps::targets>("targets"),
                                                 field<&Steps::steps>("steps"));
template <>
struct JsonCodec<Steps> : RecordCodec<kStepsJson> {};

// A default that is not the value-initialised one, and a record that skips unknown keys.
enum class Policy { Stop, Continue };
inline constexpr auto kPolicyNames = std::to_array<std::string_view>({"stop", "continue"});
template <>
struct JsonCodec<Policy> : PlainNameCodec<Policy, kPolicyNames> {};
struct Lenient {
    std::string id;
    Policy on_error = Policy::Stop;
    bool operator==(const Lenient&) const = default;
};
inline constexpr auto kLenientJson = record<Lenient>("struct Lenient",  //
                                                     field<&Lenient::id>("id"),
                                                     defaulted_field<&Lenient::on_error, Policy::Continue>("on_error"))
                                         .ignoring_unknown_keys();
template <>
struct JsonCodec<Lenient> : RecordCodec<kLenientJson> {};

// ---- Reading one text by each road ----

enum class Road { Text, Buffered, Value };

inline std::string_view road_name(Road road) {
    switch (road) {
        case Road::Text: return "text";
        case Road::Buffered: return "buffered";
        case Road::Value: return "value";
    }
    return "";
}

// The text road reads the whole text; the buffered road buffers it first and the value road parses
// it into a tree first (those two steps cannot fail on the texts the tests use).
template <class C>
JsonResult<typename C::value_type> read_by(Road road, std::string_view text) {
    switch (road) {
        case Road::Text: return read_json_document<C>(text);
        case Road::Buffered: {
            TextReader reader(text);
            auto buffered = buffer_any_json_value(reader);
            if (!buffered) return std::unexpected(buffered.error());
            return C::from_content(std::move(*buffered));
        }
        case Road::Value: {
            auto value = parse_json_value(text);
            if (!value) return std::unexpected(value.error());
            return C::from_value(std::move(*value));
        }
    }
    return std::unexpected(JsonReadError{"no road"});
}

// "ok", or the error as it is displayed.
template <class C>
std::string outcome_by(Road road, std::string_view text) {
    auto read = read_by<C>(road, text);
    return read ? std::string("ok") : read.error().display();
}

}  // namespace ostrel::core::json
