#include "ostrel-core/json/writer.hpp"

#include "ostrel-core/json/value.hpp"
#include "ostrel-core/support/uuid.hpp"

namespace ostrel::core::json {

void append_json_string(std::string&, std::string_view) {}
void append_json_integer(std::string&, std::uint64_t) {}
void append_json_integer(std::string&, std::int64_t) {}
void append_json_f64(std::string&, double) {}
void append_json_f32(std::string&, float) {}
JsonWriter::JsonWriter(Layout layout) : layout_(layout) {}
JsonWriter::JsonWriter(std::string& out, Layout layout) : external_(&out), layout_(layout) {}
JsonWriter& JsonWriter::begin_object() { return *this; }
JsonWriter& JsonWriter::end_object() { return *this; }
JsonWriter& JsonWriter::begin_array() { return *this; }
JsonWriter& JsonWriter::end_array() { return *this; }
JsonWriter& JsonWriter::key(std::string_view) { return *this; }
JsonWriter& JsonWriter::null() { return *this; }
JsonWriter& JsonWriter::boolean(bool) { return *this; }
JsonWriter& JsonWriter::f64(double) { return *this; }
JsonWriter& JsonWriter::f32(float) { return *this; }
JsonWriter& JsonWriter::string(std::string_view) { return *this; }
JsonWriter& JsonWriter::uuid(const Uuid&) { return *this; }
JsonWriter& JsonWriter::raw(std::string_view) { return *this; }
JsonWriter& JsonWriter::value(const Value&) { return *this; }
JsonWriter& JsonWriter::optional_string(const std::optional<std::string>&) { return *this; }
std::string JsonWriter::take() && { return external_ ? *external_ : std::move(own_); }
void JsonWriter::before_value() {}
void write_json_value_compact(const Value&, std::string&) {}
std::string to_compact_json(const Value&) { return {}; }
std::string to_pretty_json(const Value&) { return {}; }

}  // namespace ostrel::core::json
