#pragma once
// One JSON value held in memory in document order: what a tagged-union reader buffers before it
// knows how to read it. Map entries keep their text order and repeated keys stay separate entries.
// Texts without escapes are borrowed from the JSON source, which outlives every reading of the
// document; texts with escapes are held. A buffered value keeps its sequences and maps in blocks of
// its own (see Arena), freed in one piece with the last of them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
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

    BufferedValue() noexcept {}  // null
    BufferedValue(const BufferedValue& other);
    BufferedValue(BufferedValue&& other) noexcept;
    BufferedValue& operator=(const BufferedValue& other);
    BufferedValue& operator=(BufferedValue&& other) noexcept;
    ~BufferedValue();

    static BufferedValue null() { return {}; }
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
    bool is_null() const { return tag_ == Tag::Null; }
    bool is_string() const { return tag_ == Tag::Borrowed || tag_ == Tag::Held; }
    bool is_sequence() const { return tag_ == Tag::Sequence; }
    bool is_map() const { return tag_ == Tag::Map; }
    bool is_number() const { return tag_ == Tag::Unsigned || tag_ == Tag::Signed || tag_ == Tag::Float; }

    // Accessors; each is valid only for its kind.
    bool as_bool() const { return bool_; }
    Number as_number() const;  // Unsigned, Signed or Float
    std::string_view as_string() const { return tag_ == Tag::Borrowed ? borrowed_ : std::string_view(held_); }
    bool is_borrowed_string() const { return tag_ == Tag::Borrowed; }
    // The text as an owned string: a held text is moved out, a borrowed one copied.
    std::string take_string();
    Sequence& as_sequence() { return sequence_; }
    const Sequence& as_sequence() const { return sequence_; }
    Map& as_map() { return map_; }
    const Map& as_map() const { return map_; }

    // How the reading messages name this value ("null", "integer `3`", "string \"a\"", "map", …).
    // Borrows this value's text.
    Unexpected unexpected() const;

    friend bool operator==(const BufferedValue&, const BufferedValue&);

private:
    // A tagged union rather than std::variant: a read moves each value into its place and drops what
    // the moves leave, and most values are numbers or borrowed texts, whose moves are plain copies here.
    enum class Tag : std::uint8_t { Null, Bool, Unsigned, Signed, Float, Borrowed, Held, Sequence, Map };
    template <class Other>
    void construct_from(Other&& other);
    void destroy() noexcept;

    union {
        bool bool_;
        std::uint64_t unsigned_;
        std::int64_t signed_;
        double float_;
        std::string_view borrowed_;
        std::string held_;
        Sequence sequence_;
        Map map_;
    };
    Tag tag_ = Tag::Null;
};

struct BufferedEntry {
    BufferedValue key;  // a text for every value from JSON
    BufferedValue value;
    friend bool operator==(const BufferedEntry&, const BufferedEntry&) = default;
};

// Defined here, where a map's entries are complete. A value moved from is left null, its text or
// container dropped at once, as Value does.
template <class Other>
void BufferedValue::construct_from(Other&& other) {
    constexpr bool moving = std::is_rvalue_reference_v<Other&&>;
    const auto relocate = [&](auto& to, auto& from) {
        if constexpr (moving) {
            std::construct_at(&to, std::move(from));
            std::destroy_at(&from);
        } else {
            std::construct_at(&to, from);
        }
    };
    tag_ = other.tag_;
    switch (other.tag_) {
        case Tag::Held:
            relocate(held_, other.held_);
            break;
        case Tag::Sequence:
            relocate(sequence_, other.sequence_);
            break;
        case Tag::Map:
            relocate(map_, other.map_);
            break;
        case Tag::Borrowed:
            std::construct_at(&borrowed_, other.borrowed_);
            break;
        case Tag::Bool:
            bool_ = other.bool_;
            break;
        case Tag::Unsigned:
            unsigned_ = other.unsigned_;
            break;
        case Tag::Signed:
            signed_ = other.signed_;
            break;
        case Tag::Float:
            float_ = other.float_;
            break;
        case Tag::Null:
            break;
    }
    if constexpr (moving) other.tag_ = Tag::Null;
}
inline void BufferedValue::destroy() noexcept {
    switch (tag_) {
        case Tag::Held:
            std::destroy_at(&held_);
            break;
        case Tag::Sequence:
            std::destroy_at(&sequence_);
            break;
        case Tag::Map:
            std::destroy_at(&map_);
            break;
        default:
            break;
    }
    tag_ = Tag::Null;
}
inline BufferedValue::BufferedValue(const BufferedValue& other) { construct_from(other); }
inline BufferedValue::BufferedValue(BufferedValue&& other) noexcept { construct_from(std::move(other)); }
inline BufferedValue& BufferedValue::operator=(const BufferedValue& other) {
    if (this != &other) *this = BufferedValue(other);
    return *this;
}
// Also sound when `other` lies inside this value (an entry moved up into its map's place).
inline BufferedValue& BufferedValue::operator=(BufferedValue&& other) noexcept {
    if (this == &other) return *this;
    BufferedValue moved(std::move(other));
    destroy();
    construct_from(std::move(moved));
    return *this;
}
inline BufferedValue::~BufferedValue() {
    if (tag_ >= Tag::Held) destroy();  // the other kinds hold nothing to drop
}
inline BufferedValue BufferedValue::of_bool(bool v) {
    BufferedValue value;
    value.bool_ = v;
    value.tag_ = Tag::Bool;
    return value;
}
inline BufferedValue BufferedValue::of_unsigned(std::uint64_t v) {
    BufferedValue value;
    value.unsigned_ = v;
    value.tag_ = Tag::Unsigned;
    return value;
}
inline BufferedValue BufferedValue::of_signed(std::int64_t v) {
    BufferedValue value;
    value.signed_ = v;
    value.tag_ = Tag::Signed;
    return value;
}
inline BufferedValue BufferedValue::of_float(double v) {
    BufferedValue value;
    value.float_ = v;
    value.tag_ = Tag::Float;
    return value;
}
inline BufferedValue BufferedValue::borrowed_string(std::string_view v) {
    BufferedValue value;
    std::construct_at(&value.borrowed_, v);
    value.tag_ = Tag::Borrowed;
    return value;
}
inline BufferedValue BufferedValue::held_string(std::string v) {
    BufferedValue value;
    std::construct_at(&value.held_, std::move(v));
    value.tag_ = Tag::Held;
    return value;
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
