#pragma once
// Field tables for the reader tests: the model's own codecs (a few of its records serve as samples),
// a few small records made up to reach every field kind, and helpers that read one JSON text by each
// of the three roads and give the outcome as a text.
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
#include "ostrel-core/model_json/device_params.hpp"
#include "ostrel-core/model_json/open_params.hpp"
#include "ostrel-core/model_json/plain_names.hpp"
#include "ostrel-core/model_json/skill.hpp"
#include "ostrel-core/model_json/utility_params.hpp"
#include "ostrel-core/model_json/window_text_params.hpp"
#include "ostrel-core/support/try.hpp"

namespace ostrel::core::json {

// ---- Records made up for the tests ----

// Three fields of three kinds.
struct Probe {
    std::uint8_t n = 0;
    std::string s;
    bool b = false;
    bool operator==(const Probe&) const = default;
};
inline constexpr auto kProbeJson =
    record<Probe>("struct Probe",  //
                  field<&Probe::n>("n"), field<&Probe::s>("s"), field<&Probe::b>("b"));
template <>
struct JsonCodec<Probe> : RecordCodec<kProbeJson> {};

// A defaulted list before a required one.
struct Steps {
    std::vector<AppRef> targets;
    std::vector<std::string> steps;
    bool operator==(const Steps&) const = default;
};
inline constexpr auto kStepsJson =
    record<Steps>("struct Steps",  //
                  defaulted_field<&Steps::targets>("targets"), field<&Steps::steps>("steps"));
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
inline constexpr auto kLenientJson =
    record<Lenient>("struct Lenient",  //
                    field<&Lenient::id>("id"),
                    defaulted_field<&Lenient::on_error, Policy::Continue>("on_error"))
        .ignoring_unknown_keys();
template <>
struct JsonCodec<Lenient> : RecordCodec<kLenientJson> {};

// ---- Reading one text by each road ----

enum class Road { Text, Buffered, Value };

inline std::string_view road_name(Road road) {
    switch (road) {
        case Road::Text:
            return "text";
        case Road::Buffered:
            return "buffered";
        case Road::Value:
            return "value";
    }
    return "";
}

// The text road reads the whole text; the buffered road buffers it first and the value road parses
// it into a tree first (those two steps cannot fail on the texts the tests use).
template <class C>
[[nodiscard]] JsonResult<typename C::value_type> read_by(Road road, std::string_view text) {
    switch (road) {
        case Road::Text:
            return read_json_document<C>(text);
        case Road::Buffered: {
            TextReader reader(text);
            OSTREL_TRY(buffered, buffer_any_json_value(reader));
            return C::from_content(std::move(buffered));
        }
        case Road::Value: {
            OSTREL_TRY(value, parse_json_value(text));
            return C::from_value(std::move(value));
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
