#pragma once
// The parsed JSON value tree: null, boolean, number (three classes), string, array, object. An object
// holds each key once, in ascending byte order of the keys; where a text repeats a key the last value
// wins. Readers move values out of the tree as they read it. A parsed tree keeps its arrays, its objects
// and their keys in blocks of its own (see Arena), freed in one piece with the last of them.
#include <compare>
#include <cstdint>
#include <iosfwd>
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
namespace detail {
class TreeReader;
}

// The key of an object member, read as a std::string_view. A parsed object's keys are borrowed from the
// blocks of its read, which stay while any array or object of that read does (so a member moved out of
// its tree on its own must not outlive the tree); any other key holds a copy of its own, as copies do.
class Key {
public:
    Key() noexcept : data_(""), size_(0) {}
    Key(std::string_view text) : Key() { assign(text); }           // NOLINT: a key is written as its text
    Key(const char* text) : Key(std::string_view(text)) {}         // NOLINT
    Key(const std::string& text) : Key(std::string_view(text)) {}  // NOLINT
    // Bytes that outlive the key and are not freed by it.
    static Key borrowed(std::string_view bytes) noexcept { return Key(bytes.data(), bytes.size()); }

    Key(const Key& other) : Key() { assign(other.view()); }
    Key(Key&& other) noexcept : data_(other.data_), size_(other.size_) { other.forget(); }
    Key& operator=(const Key& other) {
        if (this != &other) *this = Key(other);
        return *this;
    }
    Key& operator=(Key&& other) noexcept {
        if (this != &other) {
            release();
            data_ = other.data_;
            size_ = other.size_;
            other.forget();
        }
        return *this;
    }
    ~Key() { release(); }

    std::string_view view() const noexcept { return {data_, size()}; }
    operator std::string_view() const noexcept { return view(); }  // NOLINT
    operator std::string() const { return std::string(view()); }   // NOLINT
    const char* data() const noexcept { return data_; }
    std::size_t size() const noexcept { return size_ & ~kOwned; }
    bool empty() const noexcept { return size() == 0; }

    friend bool operator==(const Key& a, std::string_view b) noexcept { return a.view() == b; }
    friend std::strong_ordering operator<=>(const Key& a, std::string_view b) noexcept {
        return a.view() <=> b;
    }
    friend std::ostream& operator<<(std::ostream& out, const Key& key);

private:
    Key(const char* data, std::size_t size) noexcept : data_(data), size_(size) {}
    void assign(std::string_view text);
    void release() noexcept {
        if (size_ & kOwned) delete[] data_;
    }
    void forget() noexcept {
        data_ = "";
        size_ = 0;
    }

    const char* data_;
    // The size, and in its top bit whether the key owns its bytes (a whole word, not bit-fields: a
    // key is written at once, never read back first).
    static constexpr std::size_t kOwned = ~(~std::size_t{0} >> 1);
    std::size_t size_;
};

class Value {
public:
    enum class Kind : std::uint8_t { Null, Bool, Number, String, Array, Object };
    using Array = std::vector<Value, detail::ArenaAllocator<Value>>;
    using Member = std::pair<Key, Value>;
    using Object = std::vector<Member, detail::ArenaAllocator<Member>>;  // sorted by key bytes, keys unique

    Value() noexcept {}  // null
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    static Value null() { return {}; }
    static Value of_bool(bool v);
    static Value of_number(Number v);
    static Value of_unsigned(std::uint64_t v) { return of_number(Number::of_unsigned(v)); }
    static Value of_signed(std::int64_t v) {
        return v < 0 ? of_number(Number::of_signed(v)) : of_unsigned(static_cast<std::uint64_t>(v));
    }
    static Value of_float(double v) { return of_number(Number::of_float(v)); }
    static Value of_string(std::string v);
    static Value of_array(Array v);
    static Value empty_object() { return of_ordered_object(Object{}); }
    // Members in any order; sorted here, and of a repeated key the last one is kept.
    static Value of_object(Object members);

    Kind kind() const { return kind_; }
    bool is_null() const { return kind_ == Kind::Null; }

    // Accessors; each is valid only for its kind.
    bool as_bool() const { return bool_; }
    const Number& as_number() const { return number_; }
    const std::string& as_string() const { return string_; }
    std::string& as_string() { return string_; }
    const Array& as_array() const { return array_; }
    Array& as_array() { return array_; }
    const Object& as_object() const { return object_; }
    Object& as_object() { return object_; }

    // Object member lookup by exact key bytes; null when absent or not an object.
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    // Sets a member of an object, keeping the order (replaces an existing key).
    void insert(Key key, Value value);

    // How the reading messages name this value. Borrows this value's text.
    Unexpected unexpected() const;

    friend bool operator==(const Value& a, const Value& b);

private:
    friend class detail::TreeReader;  // makes each value in its place
    static Value of_ordered_object(Object members);
    // A tagged union rather than std::variant: a read moves each value into its place and drops what
    // the moves leave; here those are switches the compiler sees through.
    template <class Other>
    void construct_from(Other&& other);
    void destroy() noexcept;

    union {
        bool bool_;
        Number number_;
        std::string string_;
        Array array_;
        Object object_;
    };
    Kind kind_ = Kind::Null;
};

// Defined here, where a value is complete. A value moved from is left null, its text or container
// dropped at once: the drop costs nothing there, where the kind is known, and dropping the null later
// costs no call.
template <class Other>
void Value::construct_from(Other&& other) {
    constexpr bool moving = std::is_rvalue_reference_v<Other&&>;
    const auto relocate = [&](auto& to, auto& from) {
        if constexpr (moving) {
            std::construct_at(&to, std::move(from));
            std::destroy_at(&from);
        } else {
            std::construct_at(&to, from);
        }
    };
    kind_ = other.kind_;
    switch (other.kind_) {
        case Kind::Null:
            break;
        case Kind::Bool:
            bool_ = other.bool_;
            break;
        case Kind::Number:
            std::construct_at(&number_, other.number_);
            break;
        case Kind::String:
            relocate(string_, other.string_);
            break;
        case Kind::Array:
            relocate(array_, other.array_);
            break;
        case Kind::Object:
            relocate(object_, other.object_);
            break;
    }
    if constexpr (moving) other.kind_ = Kind::Null;
}
inline void Value::destroy() noexcept {
    switch (kind_) {
        case Kind::String:
            std::destroy_at(&string_);
            break;
        case Kind::Array:
            std::destroy_at(&array_);
            break;
        case Kind::Object:
            std::destroy_at(&object_);
            break;
        default:
            break;
    }
    kind_ = Kind::Null;
}
inline Value::Value(const Value& other) { construct_from(other); }
inline Value::Value(Value&& other) noexcept { construct_from(std::move(other)); }
inline Value& Value::operator=(const Value& other) {
    if (this != &other) *this = Value(other);
    return *this;
}
// Also sound when `other` lies inside this value (a member moved up into its object's place).
inline Value& Value::operator=(Value&& other) noexcept {
    if (this == &other) return *this;
    Value moved(std::move(other));
    destroy();
    construct_from(std::move(moved));
    return *this;
}
inline Value::~Value() {
    if (kind_ >= Kind::String) destroy();  // the other kinds hold nothing to drop
}
inline Value Value::of_bool(bool v) {
    Value value;
    value.bool_ = v;
    value.kind_ = Kind::Bool;
    return value;
}
inline Value Value::of_number(Number v) {
    Value value;
    std::construct_at(&value.number_, v);
    value.kind_ = Kind::Number;
    return value;
}
inline Value Value::of_string(std::string v) {
    Value value;
    std::construct_at(&value.string_, std::move(v));
    value.kind_ = Kind::String;
    return value;
}
inline Value Value::of_array(Array v) {
    Value value;
    std::construct_at(&value.array_, std::move(v));
    value.kind_ = Kind::Array;
    return value;
}
inline Value Value::of_ordered_object(Object members) {
    Value value;
    std::construct_at(&value.object_, std::move(members));
    value.kind_ = Kind::Object;
    return value;
}

// Parses a whole text: one value, white space around it, nothing else ("trailing characters"),
// with the syntax messages, positions and nesting budget of TextReader.
[[nodiscard]] JsonResult<Value> parse_json_value(std::string_view text);
// Reads the next value from a reader into a tree.
[[nodiscard]] JsonResult<Value> read_json_value(TextReader& reader);

}  // namespace ostrel::core::json
