#pragma once
// Records read from JSON and written as JSON by their field tables. A table lists the fields in
// declaration order, one row per key: its JSON name, the member it sets, whether it is required,
// optional or defaulted, whether the writer leaves it out, and (when the member's type does not say
// it) the codec that reads and writes it:
//
//     inline constexpr auto kAppRefJson = record<AppRef>("struct AppRef",
//         field<&AppRef::binding_id>("binding_id"),
//         field<&AppRef::display_name>("display_name"));
//     template <> struct JsonCodec<AppRef> : RecordCodec<kAppRefJson> {};
//
// The rows: field<&R::m>(name) required; optional_field<&R::m>(name) for a std::optional member, none
// when absent or null but needed (as null) in the array form; defaulted_field<&R::m, Default>(name)
// taking Default (value-initialised unless named) when absent or left off the array's end;
// defaulted_optional_field<&R::m>(name) both. A codec named after the member replaces its type's.
// A row that may be absent can be left out of the written object: `.omit_if_none()` (a none optional)
// `.omit_if_empty()` (an empty list or text) or `.omit_if_false()` (a false flag); every other row is
// always written, none as null.
//
// Writing gives an object with the rows in table order, over any sink with the calls of JsonWriter
// (a JsonWriter, or a ValueBuilder for the value tree). What is written reads back as the same record.
//
// One engine reads every record from the three sources by the same rules:
// - object form: keys matched byte for byte; an unknown key fails at once, listing the field names
//   ("there are no fields" for a record without fields); a repeated key fails before its value is
//   read (text and buffered; a parsed value holds each key once); at the end the first required
//   field not seen, in declaration order, is missing; optional fields become none, defaulted fields
//   their default;
// - array form: the fields by position; where the array ends, a defaulted field takes its default and
//   any other fails with "invalid length i, expected struct R with K elements"; an element after the
//   last field is "trailing characters" in text, "invalid length n, expected K elements in sequence"
//   in a buffered value and "invalid length n, expected fewer elements in array" in a parsed value;
// - anything else: "invalid type: F, expected struct R".
// On the text road an error the record makes itself takes the reader's place after the closing check
// (white space skipped, the closing bracket consumed when it follows): a missing field stands on the
// '}', an unknown or repeated key just after the key and the blanks that follow it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "ostrel-core/json/codec.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-core/support/unreachable.hpp"

namespace ostrel::core::json {

enum class Presence : std::uint8_t {
    required,   // must be present; null only where its type takes null
    optional,   // a std::optional member: absent (object form) or null is none; the array form needs it
    defaulted,  // absent, or missing from the end of the array form, takes its default
};

enum class UnknownKeys : std::uint8_t { refuse, skip };

// When the writer leaves a row out of the object.
enum class Omit : std::uint8_t {
    never,       // always written (a none optional as null)
    when_none,   // a none optional is left out
    when_empty,  // an empty list, map or text is left out
    when_false,  // a false flag is left out
};

namespace detail {
template <class M>
struct MemberTraits;
template <class R, class T>
struct MemberTraits<T R::*> {
    using record = R;
    using type = T;
};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
}  // namespace detail

template <auto Member>
using member_type_t = typename detail::MemberTraits<decltype(Member)>::type;

// The default of a defaulted field when none is named: the member's value-initialised state (the
// empty list, none, false, 0, the first enumerator).
struct ValueInitialised {};
inline constexpr ValueInitialised value_initialised{};

// One row of a field table. `Default` is `value_initialised`, a constant of the member's type (an
// enumerator, a number) or a function returning the default.
template <auto Member, class C, Presence P, auto Default = value_initialised>
struct Field {
    using record_type = typename detail::MemberTraits<decltype(Member)>::record;
    using member_type = member_type_t<Member>;
    using codec = C;
    static constexpr Presence presence = P;
    static_assert(std::is_same_v<typename C::value_type, member_type>,
                  "the codec must read the member's type");

    std::string_view name;
    Omit omit = Omit::never;

    // Left out of the written object when none; it reads back as none only if it may be absent.
    constexpr Field omit_if_none() const
        requires(P != Presence::required && detail::IsOptional<member_type>::value) {
        return {name, Omit::when_none};
    }
    // Left out of the written object when empty; it reads back as empty only if it defaults to that.
    constexpr Field omit_if_empty() const
        requires(P == Presence::defaulted && requires(const member_type& m) { m.empty(); }) {
        return {name, Omit::when_empty};
    }
    // A flag left out of the written object when false; it reads back as false only if it defaults to that.
    constexpr Field omit_if_false() const
        requires(P == Presence::defaulted && std::is_same_v<member_type, bool>) {
        return {name, Omit::when_false};
    }

    static const member_type& get(const record_type& record) { return record.*Member; }
    static void set(record_type& record, member_type&& value) { record.*Member = std::move(value); }
    static void set_default(record_type& record) {
        using D = std::remove_cvref_t<decltype(Default)>;
        if constexpr (std::is_same_v<D, ValueInitialised>)
            record.*Member = member_type{};
        else if constexpr (std::is_invocable_v<D>)
            record.*Member = Default();
        else
            record.*Member = member_type(Default);
    }
};

template <auto Member, class C = JsonCodec<member_type_t<Member>>>
constexpr Field<Member, C, Presence::required> field(std::string_view name) {
    return {name};
}

// A std::optional<T> member read with `Inner` (T's codec unless named), null giving none.
template <auto Member, class Inner = JsonCodec<typename member_type_t<Member>::value_type>>
requires detail::IsOptional<member_type_t<Member>>::value constexpr Field<Member, OptionalCodec<Inner>,
                                                                          Presence::optional>
optional_field(std::string_view name) {
    return {name};
}

template <auto Member, auto Default = value_initialised, class C = JsonCodec<member_type_t<Member>>>
constexpr Field<Member, C, Presence::defaulted, Default> defaulted_field(std::string_view name) {
    return {name};
}

// A std::optional<T> member that is none when absent or null and may also be left off the end of the
// array form (a skill's `kind`, the `monitor` of ArrangeWindowParams).
template <auto Member, class Inner = JsonCodec<typename member_type_t<Member>::value_type>>
requires detail::IsOptional<member_type_t<Member>>::value constexpr Field<Member, OptionalCodec<Inner>,
                                                                          Presence::defaulted>
defaulted_optional_field(std::string_view name) {
    return {name};
}

template <class R, class... F>
struct RecordTable {
    using record_type = R;
    using field_types = std::tuple<F...>;
    static constexpr std::size_t size = sizeof...(F);
    static_assert(size <= 64, "a record is read with one bit per field");
    static_assert((std::is_same_v<typename F::record_type, R> && ...),
                  "every field must belong to the record");

    std::string_view expected;  // "struct R", or "struct variant U::V" for a variant's body
    std::array<std::string_view, sizeof...(F)> names;
    std::array<Omit, sizeof...(F)> omits;
    UnknownKeys unknown_keys = UnknownKeys::refuse;

    // For the few records that skip unknown keys (their values are still checked in text).
    constexpr RecordTable ignoring_unknown_keys() const {
        RecordTable copy = *this;
        copy.unknown_keys = UnknownKeys::skip;
        return copy;
    }
};

template <class R, class... F>
constexpr RecordTable<R, F...> record(std::string_view expected, F... fields) {
    return {expected, {fields.name...}, {fields.omit...}, UnknownKeys::refuse};
}

template <const auto& Table>
class RecordCodec {
    using TableType = std::remove_cvref_t<decltype(Table)>;
    static constexpr std::size_t N = TableType::size;
    static constexpr std::size_t kNoField = N;
    using Indexes = std::make_index_sequence<N>;
    template <std::size_t I>
    using FieldAt = std::tuple_element_t<I, typename TableType::field_types>;
    template <std::size_t I>
    using Index = std::integral_constant<std::size_t, I>;

public:
    using value_type = typename TableType::record_type;

    [[nodiscard]] static JsonResult<value_type> from_text(TextReader& reader) {
        switch (reader.peek()) {
            case Peek::Object:
                return object_from_text(reader);
            case Peek::Array:
                return array_from_text(reader);
            default:
                return std::unexpected(reader.invalid_type_here(Table.expected));
        }
    }

    [[nodiscard]] static JsonResult<value_type> from_content(BufferedValue&& content) {
        value_type out{};
        JsonResult<void> read;
        if (content.is_map()) {
            read = read_members(
                content.as_map(), out,
                [](BufferedEntry& entry) {
                    return entry.key.is_string() ? entry.key.as_string() : std::string_view{};
                },
                [&]<std::size_t I>(Index<I>, BufferedEntry& entry) {
                    return set_from<I>(out, FieldAt<I>::codec::from_content(std::move(entry.value)));
                });
        } else if (content.is_sequence()) {
            read = read_elements(
                content.as_sequence(), out,
                [&]<std::size_t I>(Index<I>, BufferedValue& element) {
                    return set_from<I>(out, FieldAt<I>::codec::from_content(std::move(element)));
                },
                elements_in_sequence(N));
        } else {
            return std::unexpected(invalid_type(content.unexpected(), Table.expected));
        }
        OSTREL_TRY_VOID(std::move(read));
        return out;
    }

    // A buffered value left whole, for a reader that tries several shapes on one value: only the
    // fields' values are copied as they are read (a field codec with from_borrowed reads in place).
    [[nodiscard]] static JsonResult<value_type> from_borrowed(const BufferedValue& content) {
        value_type out{};
        JsonResult<void> read;
        if (content.is_map()) {
            read = read_members(
                content.as_map(), out,
                [](const BufferedEntry& entry) {
                    return entry.key.is_string() ? entry.key.as_string() : std::string_view{};
                },
                [&]<std::size_t I>(Index<I>, const BufferedEntry& entry) {
                    return set_from<I>(out, borrowed_field<I>(entry.value));
                });
        } else if (content.is_sequence()) {
            read = read_elements(
                content.as_sequence(), out,
                [&]<std::size_t I>(Index<I>, const BufferedValue& element) {
                    return set_from<I>(out, borrowed_field<I>(element));
                },
                elements_in_sequence(N));
        } else {
            return std::unexpected(invalid_type(content.unexpected(), Table.expected));
        }
        OSTREL_TRY_VOID(std::move(read));
        return out;
    }

    [[nodiscard]] static JsonResult<value_type> from_value(Value&& value) {
        value_type out{};
        JsonResult<void> read;
        if (value.kind() == Value::Kind::Object) {
            read = read_members(
                value.as_object(), out, [](Value::Member& member) { return std::string_view(member.first); },
                [&]<std::size_t I>(Index<I>, Value::Member& member) {
                    return set_from<I>(out, FieldAt<I>::codec::from_value(std::move(member.second)));
                });
        } else if (value.kind() == Value::Kind::Array) {
            read = read_elements(
                value.as_array(), out,
                [&]<std::size_t I>(Index<I>, Value& element) {
                    return set_from<I>(out, FieldAt<I>::codec::from_value(std::move(element)));
                },
                "fewer elements in array");
        } else {
            return std::unexpected(invalid_type(value.unexpected(), Table.expected));
        }
        OSTREL_TRY_VOID(std::move(read));
        return out;
    }

    // {…members…}
    template <class Sink>
    static void write(Sink& out, const value_type& record) {
        out.begin_object();
        write_members(out, record);
        out.end_object();
    }
    // The members alone, for a body written inside another object (a union's variant beside its tag).
    template <class Sink>
    static void write_members(Sink& out, const value_type& record) {
        [&]<std::size_t... I>(std::index_sequence<I...>) { (write_member<I>(out, record), ...); }
        (Indexes{});
    }

private:
    template <std::size_t I, class Sink>
    static void write_member(Sink& out, const value_type& record) {
        const auto& member = FieldAt<I>::get(record);
        if constexpr (Table.omits[I] == Omit::when_none) {
            if (!member) return;
        } else if constexpr (Table.omits[I] == Omit::when_empty) {
            if (member.empty()) return;
        } else if constexpr (Table.omits[I] == Omit::when_false) {
            if (!member) return;
        }
        out.key(Table.names[I]);
        FieldAt<I>::codec::write(out, member);
    }

    template <std::size_t I>
    [[nodiscard]] static JsonResult<typename FieldAt<I>::member_type> borrowed_field(
        const BufferedValue& value) {
        using C = typename FieldAt<I>::codec;
        if constexpr (requires { C::from_borrowed(value); })
            return C::from_borrowed(value);
        else
            return C::from_content(BufferedValue(value));
    }

    static std::size_t find_field(std::string_view key) {
        for (std::size_t i = 0; i < N; ++i)
            if (Table.names[i] == key) return i;
        return kNoField;
    }

    static JsonReadError unknown(std::string_view key) {
        if constexpr (N == 0)
            return unknown_field_no_fields(key);
        else
            return unknown_field(key, std::span<const std::string_view>(Table.names));
    }

    // Calls fn(Index<i>) for the runtime field index i, one that find_field gave.
    template <class Fn>
    [[nodiscard]] static JsonResult<void> with_field(std::size_t i, Fn&& fn) {
        if constexpr (N == 0)
            OSTREL_UNREACHABLE("a field index of a record without fields");
        else
            return with_index<N>(i, fn);
    }

    template <std::size_t I>
    [[nodiscard]] static JsonResult<void> set_from(value_type& out,
                                                   JsonResult<typename FieldAt<I>::member_type>&& read) {
        OSTREL_TRY(value, std::move(read));
        FieldAt<I>::set(out, std::move(value));
        return {};
    }

    // After the object's last key: none for optional fields, defaults for defaulted ones, and the first
    // required field not seen is missing.
    [[nodiscard]] static JsonResult<void> settle_absent(std::uint64_t seen, value_type& out) {
        JsonResult<void> result;
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (void)(((seen >> I) & 1u ? true : settle_absent_one<I>(out, result)) && ...);
        }
        (Indexes{});
        return result;
    }
    template <std::size_t I>
    static bool settle_absent_one(value_type& out, JsonResult<void>& result) {
        if constexpr (FieldAt<I>::presence == Presence::required) {
            result = std::unexpected(missing_field(Table.names[I]));
            return false;
        } else {
            FieldAt<I>::set_default(out);
            return true;
        }
    }

    // Field I has no element left in the array form.
    template <std::size_t I>
    [[nodiscard]] static JsonResult<void> settle_short(value_type& out) {
        if constexpr (FieldAt<I>::presence == Presence::defaulted) {
            FieldAt<I>::set_default(out);
            return {};
        } else {
            return std::unexpected(invalid_length(I, with_elements(Table.expected, N)));
        }
    }

    // ---- Buffered maps and parsed objects ----
    template <class Entries, class KeyOf, class ReadAt>
    [[nodiscard]] static JsonResult<void> read_members(Entries& entries, value_type& out, KeyOf key_of,
                                                       ReadAt read_at) {
        std::uint64_t seen = 0;
        for (auto& entry : entries) {
            const std::string_view key = key_of(entry);
            const std::size_t i = find_field(key);
            if (i == kNoField) {
                if (Table.unknown_keys == UnknownKeys::skip) continue;
                return std::unexpected(unknown(key));
            }
            if ((seen >> i) & 1u) return std::unexpected(duplicate_field(Table.names[i]));
            seen |= std::uint64_t{1} << i;
            OSTREL_TRY_VOID(with_field(i, [&](auto index) { return read_at(index, entry); }));
        }
        return settle_absent(seen, out);
    }

    // ---- Buffered sequences and parsed arrays ----
    template <class Elements, class ReadAt>
    [[nodiscard]] static JsonResult<void> read_elements(Elements& elements, value_type& out, ReadAt read_at,
                                                        std::string_view too_long_expected) {
        JsonResult<void> result;
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (void)((result =
                        (I < elements.size() ? read_at(Index<I>{}, elements[I]) : settle_short<I>(out))) &&
                   ...);
        }
        (Indexes{});
        if (!result) return result;
        if (elements.size() > N) return std::unexpected(invalid_length(elements.size(), too_long_expected));
        return {};
    }

    // ---- JSON text ----
    [[nodiscard]] static JsonResult<value_type> object_from_text(TextReader& reader) {
        OSTREL_TRY_VOID(reader.begin_object(Table.expected));
        value_type out{};
        JsonResult<void> body = members_from_text(reader, out);
        JsonResult<void> end = reader.end_object();
        OSTREL_TRY_VOID(close_body(reader, std::move(body), std::move(end)));
        return out;
    }

    [[nodiscard]] static JsonResult<value_type> array_from_text(TextReader& reader) {
        OSTREL_TRY_VOID(reader.begin_array(Table.expected));
        value_type out{};
        JsonResult<void> body = elements_from_text(reader, out);
        JsonResult<void> end = reader.end_array();
        OSTREL_TRY_VOID(close_body(reader, std::move(body), std::move(end)));
        return out;
    }

    [[nodiscard]] static JsonResult<void> members_from_text(TextReader& reader, value_type& out) {
        std::string scratch;  // holds a key only when it had escapes
        std::uint64_t seen = 0;
        while (true) {
            OSTREL_TRY(key, reader.next_key(scratch));
            if (!key) break;
            const std::size_t i = find_field(*key);
            if (i == kNoField) {
                if (Table.unknown_keys == UnknownKeys::refuse) return std::unexpected(unknown(*key));
                OSTREL_TRY_VOID(reader.read_colon());
                OSTREL_TRY_VOID(reader.skip_value(scratch));
                continue;
            }
            if ((seen >> i) & 1u) return std::unexpected(duplicate_field(Table.names[i]));
            seen |= std::uint64_t{1} << i;
            OSTREL_TRY_VOID(reader.read_colon());
            auto read = with_field(i, [&]<std::size_t I>(Index<I>) {
                return set_from<I>(out, FieldAt<I>::codec::from_text(reader));
            });
            if (!read) return read;
        }
        return settle_absent(seen, out);
    }

    [[nodiscard]] static JsonResult<void> elements_from_text(TextReader& reader, value_type& out) {
        bool ended = false;
        JsonResult<void> result;
        auto one = [&]<std::size_t I>(Index<I>) -> bool {
            if (!ended) {
                auto more = reader.next_element();
                if (!more) {
                    result = std::unexpected(std::move(more.error()));
                    return false;
                }
                ended = !*more;
            }
            result = ended ? settle_short<I>(out) : set_from<I>(out, FieldAt<I>::codec::from_text(reader));
            return result.has_value();
        };
        [&]<std::size_t... I>(std::index_sequence<I...>) { (void)(one(Index<I>{}) && ...); }
        (Indexes{});
        return result;
    }
};

}  // namespace ostrel::core::json
