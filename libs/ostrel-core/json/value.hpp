#pragma once
// The parsed JSON value tree: null, boolean, number (three classes), string, array, object. An object
// holds each key once, in ascending byte order of the keys; where a text repeats a key the last value
// wins. Readers move values out of the tree as they read it. A parsed tree keeps its arrays and objects
// in blocks of its own (see Arena), freed in one piece with the last of them.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "ostrel-core/json/arena.hpp"
#include "ostrel-core/json/error.hpp"
#include "ostrel-core/json/number.hpp"

namespace ostrel::core::json {

class TextReader;

class Value {
public:
    enum class Kind : std::uint8_t { Null, Bool, Number, String, Array, Object };
    using Array = std::vector<Value, detail::ArenaAllocator<Value>>;
    using Member = std::pair<std::string, Value>;
    using Object = std::vector<Member, detail::ArenaAllocator<Member>>;  // sorted by key bytes, keys unique

    Value() = default;  // null
    static Value null() { return {}; }
    static Value of_bool(bool v) { return Value(Storage(std::in_place_index<1>, v)); }
    static Value of_number(Number v) { return Value(Storage(std::in_place_index<2>, v)); }
    static Value of_unsigned(std::uint64_t v) { return of_number(Number::of_unsigned(v)); }
    static Value of_signed(std::int64_t v) {
        return v < 0 ? of_number(Number::of_signed(v)) : of_unsigned(static_cast<std::uint64_t>(v));
    }
    static Value of_float(double v) { return of_number(Number::of_float(v)); }
    static Value of_string(std::string v) { return Value(Storage(std::in_place_index<3>, std::move(v))); }
    static Value of_array(Array v) { return Value(Storage(std::in_place_index<4>, std::move(v))); }
    static Value empty_object() { return Value(Storage(std::in_place_index<5>, Object{})); }
    // Members in any order; sorted here, and of a repeated key the last one is kept.
    static Value of_object(Object members);

    Kind kind() const { return static_cast<Kind>(storage_.index()); }
    bool is_null() const { return storage_.index() == 0; }

    // Accessors; each is valid only for its kind.
    bool as_bool() const { return std::get<1>(storage_); }
    const Number& as_number() const { return std::get<2>(storage_); }
    const std::string& as_string() const { return std::get<3>(storage_); }
    std::string& as_string() { return std::get<3>(storage_); }
    const Array& as_array() const { return std::get<4>(storage_); }
    Array& as_array() { return std::get<4>(storage_); }
    const Object& as_object() const { return std::get<5>(storage_); }
    Object& as_object() { return std::get<5>(storage_); }

    // Object member lookup by exact key bytes; null when absent or not an object.
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    // Sets a member of an object, keeping the order (replaces an existing key).
    void insert(std::string key, Value value);

    // How the reading messages name this value. Borrows this value's text.
    Unexpected unexpected() const;

    friend bool operator==(const Value&, const Value&) = default;

private:
    using Storage = std::variant<std::monostate, bool, Number, std::string, Array, Object>;
    explicit Value(Storage s) : storage_(std::move(s)) {}
    Storage storage_;
};

// Parses a whole text: one value, white space around it, nothing else ("trailing characters"),
// with the syntax messages, positions and nesting budget of TextReader.
[[nodiscard]] JsonResult<Value> parse_json_value(std::string_view text);
// Reads the next value from a reader into a tree.
[[nodiscard]] JsonResult<Value> read_json_value(TextReader& reader);

}  // namespace ostrel::core::json
