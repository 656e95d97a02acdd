#pragma once
// Writing JSON text: the escape table, integers, shortest floats, and a writer that places commas,
// colons and (in the pretty form) line breaks and indentation, so record writers only say
// "key, value" in their declaration order.
//
//     JsonWriter w;                          // compact; JsonWriter(JsonWriter::Layout::Pretty)
//     w.begin_object();
//     w.key("type").string("notify");
//     w.key("params").begin_object();
//     w.key("title").string(title);
//     if (monitor) w.key("monitor").integer(*monitor);   // a left-out member writes nothing
//     w.end_object();
//     w.end_object();
//     std::string text = std::move(w).take();
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel::core {
struct Uuid;
}

namespace ostrel::core::json {

class Value;

inline constexpr std::size_t kInitialOutputCapacity = 128;

// Appends `text` as a JSON string: \" \\ \b \t \n \f \r, other bytes below 0x20 as \u00xx (lower-case
// hex); '/', 0x7F and every non-ASCII byte as they are. Runs without escapes are copied in one move.
void append_json_string(std::string& out, std::string_view text);
void append_json_integer(std::string& out, std::uint64_t value);
void append_json_integer(std::string& out, std::int64_t value);
// Shortest digits that read back in the value's own precision, plain for a decimal exponent from
// -5 to 15 (f64) or -6 to 12 (f32) with a whole value keeping ".0", else d[.ddd]e±x (1e+16, 1.5e-7);
// -0.0 keeps its sign; NaN and the infinities are null.
void append_json_f64(std::string& out, double value);
void append_json_f32(std::string& out, float value);

class JsonWriter {
public:
    enum class Layout : std::uint8_t { Compact, Pretty };

    explicit JsonWriter(Layout layout = Layout::Compact);
    // Appends to an existing text (the writer keeps a reference; `out` must outlive it).
    explicit JsonWriter(std::string& out, Layout layout = Layout::Compact);

    // Objects and arrays. In the pretty form each member or element goes on its own line, two spaces
    // per level; empty ones are {} and []; no line break at the end of the document.
    JsonWriter& begin_object();
    JsonWriter& end_object();
    JsonWriter& begin_array();
    JsonWriter& end_array();
    // A member's key (with the separator before it and ":" or ": " after it); the next value call
    // writes the member's value.
    JsonWriter& key(std::string_view name);

    // Values: in an array each is an element, after key() the member's value.
    JsonWriter& null();
    JsonWriter& boolean(bool value);
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) JsonWriter& integer(T value) {
        before_value();
        if constexpr (std::is_signed_v<T>)
            append_json_integer(out(), static_cast<std::int64_t>(value));
        else
            append_json_integer(out(), static_cast<std::uint64_t>(value));
        return *this;
    }
    JsonWriter& f64(double value);
    JsonWriter& f32(float value);
    JsonWriter& string(std::string_view value);
    JsonWriter& uuid(const Uuid& value);  // 36 lower-case characters
    // An already formed JSON text (compact), written as it is.
    JsonWriter& raw(std::string_view json);
    // A value tree, objects in their key order.
    JsonWriter& value(const Value& value);

    // Optional values written as null when unset.
    JsonWriter& optional_string(const std::optional<std::string>& value);
    template <std::integral T>
    JsonWriter& optional_integer(const std::optional<T>& value) {
        return value ? integer(*value) : null();
    }

    const std::string& text() const { return out(); }
    // The finished text (a writer built over an existing string gives a copy of it).
    std::string take() &&;

private:
    struct Level {
        bool has_items;
    };
    std::string& out() { return external_ ? *external_ : own_; }
    const std::string& out() const { return external_ ? *external_ : own_; }
    void before_value();
    void new_line();
    JsonWriter& open(char bracket);
    JsonWriter& close(char bracket);

    std::string own_;
    std::string* external_ = nullptr;
    std::vector<Level> levels_;
    Layout layout_;
    bool after_key_ = false;
};

// A value tree as compact text, appended to `buffer`.
void write_json_value_compact(const Value& value, std::string& buffer);
std::string to_compact_json(const Value& value);
std::string to_pretty_json(const Value& value);

}  // namespace ostrel::core::json
