#pragma once
// One JSON value held in memory in document order: what a tagged-union reader buffers before it
// knows how to read it. Map entries keep their text order and repeated keys stay separate entries.
// Texts without escapes are borrowed from the JSON source, which outlives every reading of the
// document; texts with escapes are held. A buffered value keeps its sequences and maps in blocks of
// its own (see Arena), freed in one piece with the last of them.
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
class Value;
struct BufferedEntry;

class BufferedValue {
public:
    enum class Kind : std::uint8_t { Null, Bool, Unsigned, Signed, Float, String, Sequence, Map };
    using Sequence = std::vector<BufferedValue, detail::ArenaAllocator<BufferedValue>>;
    using Map = std::vector<BufferedEntry, detail::ArenaAllocator<BufferedEntry>>;

    BufferedValue() = default;  // null
    static BufferedValue null();
    static BufferedValue of_bool(bool v);
    static BufferedValue of_unsigned(std::uint64_t v);
    static BufferedValue of_signed(std::int64_t v);
    static BufferedValue of_float(double v);
    static BufferedValue of_number(const Number& n);
    // A text that points into a source which outlives the value.
    static BufferedValue borrowed_string(std::string_view v);
    static BufferedValue held_string(std::string v);
    static BufferedValue of_sequence(Sequence v);
    static BufferedValue of_map(Map v);

    Kind kind() const;
    bool is_null() const { return storage_.index() == 0; }
    bool is_string() const { return storage_.index() == 5 || storage_.index() == 6; }
    bool is_sequence() const { return storage_.index() == 7; }
    bool is_map() const { return storage_.index() == 8; }
    bool is_number() const {
        auto i = storage_.index();
        return i >= 2 && i <= 4;
    }

    // Accessors; each is valid only for its kind.
    bool as_bool() const { return std::get<1>(storage_); }
    Number as_number() const;  // Unsigned, Signed or Float
    std::string_view as_string() const;
    bool is_borrowed_string() const { return storage_.index() == 5; }
    // The text as an owned string: a held text is moved out, a borrowed one copied.
    std::string take_string();
    Sequence& as_sequence() { return std::get<7>(storage_); }
    const Sequence& as_sequence() const { return std::get<7>(storage_); }
    Map& as_map() { return std::get<8>(storage_); }
    const Map& as_map() const { return std::get<8>(storage_); }

    // How the reading messages name this value ("null", "integer `3`", "string \"a\"", "map", …).
    // Borrows this value's text.
    Unexpected unexpected() const;

    friend bool operator==(const BufferedValue&, const BufferedValue&);

private:
    using Storage = std::variant<std::monostate, bool, std::uint64_t, std::int64_t, double, std::string_view,
                                 std::string, Sequence, Map>;
    explicit BufferedValue(Storage s);
    Storage storage_;
};

struct BufferedEntry {
    BufferedValue key;  // a text for every value from JSON
    BufferedValue value;
    friend bool operator==(const BufferedEntry&, const BufferedEntry&) = default;
};

// Defined here, where a map's entries are complete.
inline BufferedValue::BufferedValue(Storage s) : storage_(std::move(s)) {}
inline BufferedValue BufferedValue::null() { return {}; }
inline BufferedValue BufferedValue::of_bool(bool v) {
    return BufferedValue(Storage(std::in_place_index<1>, v));
}
inline BufferedValue BufferedValue::of_unsigned(std::uint64_t v) {
    return BufferedValue(Storage(std::in_place_index<2>, v));
}
inline BufferedValue BufferedValue::of_signed(std::int64_t v) {
    return BufferedValue(Storage(std::in_place_index<3>, v));
}
inline BufferedValue BufferedValue::of_float(double v) {
    return BufferedValue(Storage(std::in_place_index<4>, v));
}
inline BufferedValue BufferedValue::borrowed_string(std::string_view v) {
    return BufferedValue(Storage(std::in_place_index<5>, v));
}
inline BufferedValue BufferedValue::held_string(std::string v) {
    return BufferedValue(Storage(std::in_place_index<6>, std::move(v)));
}

// Buffers the next whole value (white space before it skipped), spending the nesting budget for
// every array and object inside it; syntax errors carry their position.
[[nodiscard]] JsonResult<BufferedValue> buffer_any_json_value(TextReader& reader);
// The rest of an object whose '{' begin_object() consumed: every member up to and including the
// closing '}'; gives a map. ("expected `:`", "EOF while parsing an object", …)
[[nodiscard]] JsonResult<BufferedValue> buffer_json_object(TextReader& reader);
// The rest of an array whose '[' begin_array() consumed, up to and including ']'; gives a sequence.
[[nodiscard]] JsonResult<BufferedValue> buffer_json_array(TextReader& reader);
// A whole text (one value, white space around it) buffered as the value tree holds it: the entries of
// every map in ascending byte order of their keys, of a repeated key only the last. It reads what
// parse_json_value reads, with the same errors and positions, and borrows the texts without escapes
// from `text`, which must outlive the result: the cheaper road where a tree would be read only once.
[[nodiscard]] JsonResult<BufferedValue> buffer_json_text_in_key_order(std::string_view text);
// A parsed value tree as a buffered value: objects in their (ascending) key order, texts borrowed
// from the tree, which must outlive the result. Never fails.
BufferedValue buffer_parsed_json_value(const Value& value);

}  // namespace ostrel::core::json
