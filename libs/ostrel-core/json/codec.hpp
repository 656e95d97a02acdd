#pragma once
// How a type is read from each of the three JSON sources, and the codecs of the scalars, lists,
// optional values and text-keyed maps that every record is built of.
//
// A codec is a type with a `value_type`, three static readers and a writer:
//
//     static JsonResult<T> from_text(TextReader&);        // at the value (white space before it
//                                                         // skipped); leaves the reader after it;
//                                                         // positions the errors it makes
//     static JsonResult<T> from_content(BufferedValue&&); // consumes the node; unpositioned errors
//     static JsonResult<T> from_value(Value&&);           // consumes the node; unpositioned errors
//     template <class Sink>                               // one value at the sink's place: a
//     static void write(Sink&, const T&);                 // JsonWriter or a ValueBuilder
//
// What a codec writes, its readers read back as the same value.
//
// `JsonCodec<T>` names the codec a field of type T gets unless its table names another. Records,
// unions and plain-name enumerations specialise it with the codecs of record.hpp, tagged.hpp and
// names.hpp, so adding a record means adding its table and one specialisation.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "ostrel-core/json/buffered.hpp"
#include "ostrel-core/json/error.hpp"
#include "ostrel-core/json/number.hpp"
#include "ostrel-core/json/text_reader.hpp"
#include "ostrel-core/json/value.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-core/support/uuid.hpp"

namespace ostrel::core::json {

template <class T>
struct JsonCodec;  // specialised per type

template <class C>
concept Codec = requires(TextReader& reader, BufferedValue&& content, Value&& value) {
    typename C::value_type;
    { C::from_text(reader) } -> std::same_as<JsonResult<typename C::value_type>>;
    { C::from_content(std::move(content)) } -> std::same_as<JsonResult<typename C::value_type>>;
    { C::from_value(std::move(value)) } -> std::same_as<JsonResult<typename C::value_type>>;
};

// A parsed value tree turned into a buffered value, its texts moved over (never copied); objects keep
// their ascending key order. The reader of a union or of an action's params given as a parsed value
// reads the buffered rest with the buffered readers.
BufferedValue take_parsed_json_value(Value&& value);

// The room a list reserves before its elements are checked: the element count, but never more than
// 1 MiB of elements, so a declared length cannot make the reader allocate.
template <class T>
constexpr std::size_t list_reservation(std::size_t count) {
    constexpr std::size_t kMaxBytes = std::size_t{1} << 20;
    constexpr std::size_t kMax = kMaxBytes / sizeof(T) > 0 ? kMaxBytes / sizeof(T) : 1;
    return count < kMax ? count : kMax;
}

// A body read between brackets at the reader, then the closing check after it: the body's error wins
// and takes the reader's place after the check (which has moved the reader on); else the check's.
template <class T>
[[nodiscard]] JsonResult<T> close_body(const TextReader& reader, JsonResult<T>&& body,
                                       JsonResult<void>&& end) {
    if (!body) {
        reader.attach_position(body.error());
        return std::move(body);
    }
    if (!end) return fail(std::move(end.error()));
    return std::move(body);
}

// ---- Scalars ----

// A JSON string, escapes decoded, taken as written.
struct StringCodec {
    using value_type = std::string;
    [[nodiscard]] static JsonResult<std::string> from_text(TextReader& reader) {
        return reader.read_owned_string("a string");
    }
    [[nodiscard]] static JsonResult<std::string> from_content(BufferedValue&& content) {
        if (!content.is_string()) return fail(invalid_type(content.unexpected(), "a string"));
        return content.take_string();
    }
    [[nodiscard]] static JsonResult<std::string> from_value(Value&& value) {
        if (value.kind() != Value::Kind::String) return fail(invalid_type(value.unexpected(), "a string"));
        return std::move(value.as_string());
    }
    template <class Sink>
    static void write(Sink& out, const std::string& text) {
        out.string(text);
    }
};

struct BoolCodec {
    using value_type = bool;
    [[nodiscard]] static JsonResult<bool> from_text(TextReader& reader) {
        return reader.read_bool("a boolean");
    }
    [[nodiscard]] static JsonResult<bool> from_content(BufferedValue&& content) {
        if (content.kind() != BufferedValue::Kind::Bool)
            return fail(invalid_type(content.unexpected(), "a boolean"));
        return content.as_bool();
    }
    [[nodiscard]] static JsonResult<bool> from_value(Value&& value) {
        if (value.kind() != Value::Kind::Bool) return fail(invalid_type(value.unexpected(), "a boolean"));
        return value.as_bool();
    }
    template <class Sink>
    static void write(Sink& out, bool value) {
        out.boolean(value);
    }
};

// The type words of the reading messages.
template <class T>
constexpr std::string_view integer_type_word() {
    if constexpr (std::same_as<T, std::uint8_t>)
        return "u8";
    else if constexpr (std::same_as<T, std::uint16_t>)
        return "u16";
    else if constexpr (std::same_as<T, std::uint32_t>)
        return "u32";
    else if constexpr (std::same_as<T, std::uint64_t>)
        return "u64";
    else if constexpr (std::same_as<T, std::int8_t>)
        return "i8";
    else if constexpr (std::same_as<T, std::int16_t>)
        return "i16";
    else if constexpr (std::same_as<T, std::int32_t>)
        return "i32";
    else if constexpr (std::same_as<T, std::int64_t>)
        return "i64";
    else
        static_assert(sizeof(T) == 0, "no type word for this integer");
}

// An integer literal within T's range: out of range is an invalid value, a float (even 1.0) and any
// other kind an invalid type, both against the type word.
template <std::integral T, class Word>
struct BasicIntegerCodec {
    using value_type = T;
    [[nodiscard]] static JsonResult<T> from_text(TextReader& reader) {
        OSTREL_TRY(number, reader.read_number(Word::word));
        return reader.positioned(number_to_integer<T>(number, Word::word));
    }
    [[nodiscard]] static JsonResult<T> from_content(BufferedValue&& content) {
        if (!content.is_number()) return fail(invalid_type(content.unexpected(), Word::word));
        return number_to_integer<T>(content.as_number(), Word::word);
    }
    [[nodiscard]] static JsonResult<T> from_value(Value&& value) {
        if (value.kind() != Value::Kind::Number) return fail(invalid_type(value.unexpected(), Word::word));
        return number_to_integer<T>(value.as_number(), Word::word);
    }
    template <class Sink>
    static void write(Sink& out, T value) {
        out.integer(value);
    }
};

namespace detail {
template <class T>
struct IntegerWord {
    static constexpr std::string_view word = integer_type_word<T>();
};
struct IndexWord {
    static constexpr std::string_view word = "usize";
};
template <class T>
struct FloatWord {
    static constexpr std::string_view word = sizeof(T) == 4 ? "f32" : "f64";
};
}  // namespace detail

template <std::integral T>
using IntegerCodec = BasicIntegerCodec<T, detail::IntegerWord<T>>;

// The elements of an index list: any non-negative 64-bit integer, named "usize" in the messages.
using IndexCodec = BasicIntegerCodec<std::uint64_t, detail::IndexWord>;

// Any number; a whole number becomes its float value, an f32 the nearest single-precision value.
template <std::floating_point T>
struct FloatCodec {
    using value_type = T;
    static constexpr std::string_view word = detail::FloatWord<T>::word;
    [[nodiscard]] static JsonResult<T> from_text(TextReader& reader) {
        OSTREL_TRY(number, reader.read_number(word));
        return static_cast<T>(number.to_f64());
    }
    [[nodiscard]] static JsonResult<T> from_content(BufferedValue&& content) {
        if (!content.is_number()) return fail(invalid_type(content.unexpected(), word));
        return static_cast<T>(content.as_number().to_f64());
    }
    [[nodiscard]] static JsonResult<T> from_value(Value&& value) {
        if (value.kind() != Value::Kind::Number) return fail(invalid_type(value.unexpected(), word));
        return static_cast<T>(value.as_number().to_f64());
    }
    template <class Sink>
    static void write(Sink& out, T value) {
        if constexpr (sizeof(T) == 4)
            out.f32(value);
        else
            out.f64(value);
    }
};

// A UUID in one of its four text forms. Not a string: an invalid type against the expected text; a
// string in no accepted form: "UUID parsing failed: " and the parser's reason.
struct UuidCodec {
    using value_type = Uuid;
    static constexpr std::string_view expected = "a formatted UUID string";
    [[nodiscard]] static JsonResult<Uuid> parse(std::string_view text);
    [[nodiscard]] static JsonResult<Uuid> from_text(TextReader& reader);
    [[nodiscard]] static JsonResult<Uuid> from_content(BufferedValue&& content);
    [[nodiscard]] static JsonResult<Uuid> from_value(Value&& value);
    template <class Sink>
    static void write(Sink& out, const Uuid& id) {
        out.uuid(id);
    }
};

// A value of a type with no data: only null ("unit").
struct UnitCodec {
    using value_type = std::monostate;
    [[nodiscard]] static JsonResult<std::monostate> from_text(TextReader& reader) {
        OSTREL_TRY_VOID(reader.read_null("unit"));
        return std::monostate{};
    }
    [[nodiscard]] static JsonResult<std::monostate> from_content(BufferedValue&& content) {
        if (!content.is_null()) return fail(invalid_type(content.unexpected(), "unit"));
        return std::monostate{};
    }
    [[nodiscard]] static JsonResult<std::monostate> from_value(Value&& value) {
        if (!value.is_null()) return fail(invalid_type(value.unexpected(), "unit"));
        return std::monostate{};
    }
    template <class Sink>
    static void write(Sink& out, std::monostate) {
        out.null();
    }
};

// ---- Lists, optional values, maps ----

// A JSON array whose elements are read in order by the element codec; no count limit (limits belong
// to validation). Anything else: "invalid type: F, expected a sequence", null included.
template <class Element>
struct ListCodec {
    using element_type = typename Element::value_type;
    using value_type = std::vector<element_type>;

    [[nodiscard]] static JsonResult<value_type> from_text(TextReader& reader) {
        OSTREL_TRY_VOID(reader.begin_array("a sequence"));
        value_type list;
        JsonResult<void> body = read_elements(reader, list);
        JsonResult<void> end = reader.end_array();
        OSTREL_TRY_VOID(close_body(reader, std::move(body), std::move(end)));
        return list;
    }
    [[nodiscard]] static JsonResult<value_type> from_content(BufferedValue&& content) {
        if (!content.is_sequence()) return fail(invalid_type(content.unexpected(), "a sequence"));
        auto& elements = content.as_sequence();
        value_type list;
        list.reserve(list_reservation<element_type>(elements.size()));
        for (auto& element : elements) {
            OSTREL_TRY(item, Element::from_content(std::move(element)));
            list.push_back(std::move(item));
        }
        return list;
    }
    [[nodiscard]] static JsonResult<value_type> from_value(Value&& value) {
        if (value.kind() != Value::Kind::Array) return fail(invalid_type(value.unexpected(), "a sequence"));
        auto& elements = value.as_array();
        value_type list;
        list.reserve(list_reservation<element_type>(elements.size()));
        for (auto& element : elements) {
            OSTREL_TRY(item, Element::from_value(std::move(element)));
            list.push_back(std::move(item));
        }
        return list;
    }
    template <class Sink>
    static void write(Sink& out, const value_type& list) {
        out.begin_array();
        for (const element_type& element : list) Element::write(out, element);
        out.end_array();
    }

private:
    [[nodiscard]] static JsonResult<void> read_elements(TextReader& reader, value_type& list) {
        while (true) {
            OSTREL_TRY(more, reader.next_element());
            if (!more) return {};
            OSTREL_TRY(item, Element::from_text(reader));
            list.push_back(std::move(item));
        }
    }
};

// A selection of positions in a list (tabs, links): every command and record that takes indices reads
// them through this one codec, so each refuses a bad index with the same text ("expected usize").
using IndexListCodec = ListCodec<IndexCodec>;

// null gives none; anything else is read by the inner codec.
template <class Inner>
struct OptionalCodec {
    using value_type = std::optional<typename Inner::value_type>;

    [[nodiscard]] static JsonResult<value_type> from_text(TextReader& reader) {
        OSTREL_TRY(null, reader.take_null());
        if (null) return value_type{};
        return wrap(Inner::from_text(reader));
    }
    [[nodiscard]] static JsonResult<value_type> from_content(BufferedValue&& content) {
        if (content.is_null()) return value_type{};
        return wrap(Inner::from_content(std::move(content)));
    }
    [[nodiscard]] static JsonResult<value_type> from_value(Value&& value) {
        if (value.is_null()) return value_type{};
        return wrap(Inner::from_value(std::move(value)));
    }
    template <class Sink>
    static void write(Sink& out, const value_type& value) {
        if (value)
            Inner::write(out, *value);
        else
            out.null();
    }

private:
    [[nodiscard]] static JsonResult<value_type> wrap(JsonResult<typename Inner::value_type> inner) {
        if (!inner) return fail(std::move(inner.error()));
        return value_type{std::move(*inner)};
    }
};

// A JSON object from key texts to values (the map-valued settings): a key given twice keeps the later
// value. Anything else: "invalid type: F, expected a map".
template <class Inner, class Map = std::map<std::string, typename Inner::value_type>>
struct TextMapCodec {
    using value_type = Map;

    [[nodiscard]] static JsonResult<value_type> from_text(TextReader& reader) {
        OSTREL_TRY_VOID(reader.begin_object("a map"));
        value_type map;
        JsonResult<void> body = read_members(reader, map);
        JsonResult<void> end = reader.end_object();
        OSTREL_TRY_VOID(close_body(reader, std::move(body), std::move(end)));
        return map;
    }
    [[nodiscard]] static JsonResult<value_type> from_content(BufferedValue&& content) {
        if (!content.is_map()) return fail(invalid_type(content.unexpected(), "a map"));
        value_type map;
        for (auto& entry : content.as_map()) {
            // Keys from JSON are always texts; a value built otherwise is refused, not trusted.
            if (!entry.key.is_string()) return fail(invalid_type(entry.key.unexpected(), "a string"));
            OSTREL_TRY(item, Inner::from_content(std::move(entry.value)));
            map.insert_or_assign(entry.key.take_string(), std::move(item));
        }
        return map;
    }
    [[nodiscard]] static JsonResult<value_type> from_value(Value&& value) {
        if (value.kind() != Value::Kind::Object) return fail(invalid_type(value.unexpected(), "a map"));
        value_type map;
        for (auto& [key, member] : value.as_object()) {
            OSTREL_TRY(item, Inner::from_value(std::move(member)));
            map.insert_or_assign(std::move(key), std::move(item));
        }
        return map;
    }
    template <class Sink>
    static void write(Sink& out, const value_type& map) {
        out.begin_object();
        for (const auto& [key, item] : map) {
            out.key(key);
            Inner::write(out, item);
        }
        out.end_object();
    }

private:
    [[nodiscard]] static JsonResult<void> read_members(TextReader& reader, value_type& map) {
        std::string scratch;
        while (true) {
            OSTREL_TRY(key, reader.next_key(scratch));
            if (!key) return {};
            std::string name(*key);
            OSTREL_TRY_VOID(reader.read_colon());
            OSTREL_TRY(item, Inner::from_text(reader));
            map.insert_or_assign(std::move(name), std::move(item));
        }
    }
};

// Reads with `Inner` and hands the value to `Convert` (a function taking Inner's value): one that
// returns a T gives a codec of T; one that returns a JsonResult<T> can also refuse, for the records
// whose reading ends with a check of their own (an unpositioned refusal, placed like any other).
template <class Inner, auto Convert>
struct ConvertedCodec {
private:
    using Converted = std::invoke_result_t<decltype(Convert), typename Inner::value_type&&>;
    template <class R>
    struct Unwrap {
        using type = R;
    };
    template <class R>
    struct Unwrap<JsonResult<R>> {
        using type = R;
    };

public:
    using value_type = typename Unwrap<Converted>::type;

    [[nodiscard]] static JsonResult<value_type> from_text(TextReader& reader) {
        return convert(Inner::from_text(reader));
    }
    [[nodiscard]] static JsonResult<value_type> from_content(BufferedValue&& content) {
        return convert(Inner::from_content(std::move(content)));
    }
    [[nodiscard]] static JsonResult<value_type> from_value(Value&& value) {
        return convert(Inner::from_value(std::move(value)));
    }
    // A buffered value left whole, where the inner codec can read one (see UntaggedCodec).
    [[nodiscard]] static JsonResult<value_type> from_borrowed(
        const BufferedValue& content) requires requires {
        Inner::from_borrowed(content);
    }
    { return convert(Inner::from_borrowed(content)); }
    // A conversion that checks or canonicalises a value and keeps its type writes it as the inner
    // codec does.
    template <class Sink>
    static void write(
        Sink& out, const value_type& value) requires std::is_same_v<typename Inner::value_type, value_type> {
        Inner::write(out, value);
    }

private:
    [[nodiscard]] static JsonResult<value_type> convert(JsonResult<typename Inner::value_type>&& read) {
        if (!read) return fail(std::move(read.error()));
        return Convert(std::move(*read));
    }
};

// A union without a tag, tried form by form on the same buffered value; the first form that reads
// wins and the refusals of the forms before it are dropped. All forms read the same type. When none
// reads: the one error `Message` ("data did not match any variant of untagged enum Wire"), which
// takes the enclosing text reader's place.
template <const std::string_view& Message, class First, class... Others>
struct UntaggedCodec {
    using value_type = typename First::value_type;
    static_assert((std::is_same_v<typename Others::value_type, value_type> && ...),
                  "every form reads the same type");

    [[nodiscard]] static JsonResult<value_type> from_text(TextReader& reader) {
        OSTREL_TRY(buffered, buffer_any_json_value(reader));
        return from_content(std::move(buffered));
    }
    [[nodiscard]] static JsonResult<value_type> from_content(BufferedValue&& content) {
        return try_forms<First, Others...>(content);
    }
    [[nodiscard]] static JsonResult<value_type> from_value(Value&& value) {
        return from_content(take_parsed_json_value(std::move(value)));
    }

private:
    template <class Form, class... Rest>
    [[nodiscard]] static JsonResult<value_type> try_forms(BufferedValue& content) {
        if constexpr (sizeof...(Rest) == 0) {
            // The last form may take the value over.
            if (auto read = Form::from_content(std::move(content))) return read;
        } else {
            // A form that reads a buffered value in place copies only what it keeps.
            if constexpr (requires { Form::from_borrowed(content); }) {
                if (auto read = Form::from_borrowed(content)) return read;
            } else {
                if (auto read = Form::from_content(BufferedValue(content))) return read;
            }
            return try_forms<Rest...>(content);
        }
        return read_error(std::string(Message));
    }
};

// The conversions of buffered values by the names the readers of the model use for them.
[[nodiscard]] inline JsonResult<std::uint8_t> content_to_u8(BufferedValue&& content) {
    return IntegerCodec<std::uint8_t>::from_content(std::move(content));
}
[[nodiscard]] inline JsonResult<std::uint16_t> content_to_u16(BufferedValue&& content) {
    return IntegerCodec<std::uint16_t>::from_content(std::move(content));
}
[[nodiscard]] inline JsonResult<std::uint32_t> content_to_u32(BufferedValue&& content) {
    return IntegerCodec<std::uint32_t>::from_content(std::move(content));
}
[[nodiscard]] inline JsonResult<std::int32_t> content_to_i32(BufferedValue&& content) {
    return IntegerCodec<std::int32_t>::from_content(std::move(content));
}
[[nodiscard]] inline JsonResult<std::int64_t> content_to_i64(BufferedValue&& content) {
    return IntegerCodec<std::int64_t>::from_content(std::move(content));
}
[[nodiscard]] inline JsonResult<bool> content_to_bool(BufferedValue&& content) {
    return BoolCodec::from_content(std::move(content));
}
// The reader of every text field on the text road: an owned text, escapes decoded.
[[nodiscard]] inline JsonResult<std::string> read_string_from_text(TextReader& reader) {
    return StringCodec::from_text(reader);
}
// A UUID in a buffered text node; any other node is an invalid type against the caller's expected text.
[[nodiscard]] JsonResult<Uuid> read_uuid_from_content(BufferedValue&& content,
                                                      std::string_view expected = UuidCodec::expected);

// ---- The codecs fields get by their type ----

template <>
struct JsonCodec<std::string> : StringCodec {};
template <>
struct JsonCodec<bool> : BoolCodec {};
template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, char>) struct JsonCodec<T> : IntegerCodec<T> {
};
template <std::floating_point T>
struct JsonCodec<T> : FloatCodec<T> {};
template <>
struct JsonCodec<Uuid> : UuidCodec {};
template <>
struct JsonCodec<std::monostate> : UnitCodec {};
template <class T>
struct JsonCodec<std::vector<T>> : ListCodec<JsonCodec<T>> {};
template <class T>
struct JsonCodec<std::optional<T>> : OptionalCodec<JsonCodec<T>> {};
template <class T, class Compare>
struct JsonCodec<std::map<std::string, T, Compare>>
    : TextMapCodec<JsonCodec<T>, std::map<std::string, T, Compare>> {};

}  // namespace ostrel::core::json
