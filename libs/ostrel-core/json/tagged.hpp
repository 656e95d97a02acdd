#pragma once
// Tagged unions. An internally tagged union names its variant by one key among the variant's own
// fields ({"mode": "fixed", "path": "…"}) or by the first element of an array (["fixed", "…"]); it is
// read in two stages: the split takes the tag out and buffers the rest, then the chosen variant's
// body reader reads the rest from the buffered value. An adjacently tagged union holds a tag key and a
// content key, in either order ({"type": "notify", "params": {…}}), or the pair [tag, content].
//
// The tag by road: from text and from a parsed value it must be a JSON string naming a variant; from
// a buffered value it may also be the variant's index. A split's own errors (no tag, two tags, a bad
// tag, a syntax error) carry the text position where it failed; the body's errors are passed up
// unpositioned and take the place of the enclosing text reader (after its closing check), or none when
// the union is the whole document.
//
// Writing gives the object form: the tag key first, then the variant's members (internally tagged) or
// the content under its key (adjacently tagged; left out for a variant without content).
//
// Declaring a union (std::variant of its variants' types, in declaration order):
//     inline constexpr auto kDocumentSourceJson = internally_tagged<DocumentSource>(
//         "mode", "internally tagged enum DocumentSource",
//         unit_variant("input", "unit variant DocumentSource::Input"),   // ignores other keys
//         variant_body<RecordCodec<kDocumentSourceFixedJson>>("fixed"));
//     template <> struct JsonCodec<DocumentSource> : InternallyTaggedCodec<kDocumentSourceJson> {};
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

#include "ostrel-core/json/codec.hpp"
#include "ostrel-core/json/names.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-core/support/unreachable.hpp"
#include "ostrel-core/support/variant_of.hpp"

namespace ostrel::core::json {

template <class U>
using union_variant_t = variant_of_t<U>;

// What a split needs to know of its union.
struct UnionTag {
    std::string_view key;       // the tag key, compared byte for byte after escapes are decoded
    std::string_view expected;  // "internally tagged enum DocumentSource"
    NameList names;             // the variant names in declaration order
};

// The variant that the tag names, and everything else: for an object a map of the other entries in
// the order they stood (a repeated key stays repeated); for an array a sequence of the elements after
// the tag.
struct TagSplit {
    std::size_t tag = 0;
    BufferedValue rest;
};

// At a value in the text: an object or an array is split (one level of nesting while it is open, the
// closing bracket consumed); any other value is refused against `expected`. Positioned errors.
[[nodiscard]] JsonResult<TagSplit> split_tagged_json(TextReader& reader, const UnionTag& tag);
// A buffered value, consumed: its entries are moved into the rest.
[[nodiscard]] JsonResult<TagSplit> split_tagged_content(BufferedValue&& content, const UnionTag& tag);
// A buffered value left whole, so that another shape can be tried on it: the kept entries are copied.
[[nodiscard]] JsonResult<TagSplit> split_borrowed_tagged_content(const BufferedValue& content,
                                                                 const UnionTag& tag);
// A parsed value, consumed; the tag must be a string, the rest is buffered in key order.
[[nodiscard]] JsonResult<TagSplit> split_tagged_value(Value&& value, const UnionTag& tag);

// The object form of a tagged union as written: {"tag": name, …}, the tag first, then what
// `rest(std::integral_constant<std::size_t, I>, alternative)` writes for the variant the value holds.
template <std::size_t N, class Sink, class U, class Rest>
void write_tagged_object(Sink& out, std::string_view tag_key, const std::array<std::string_view, N>& names,
                         const U& value, Rest&& rest) {
    const auto& variant = static_cast<const union_variant_t<U>&>(value);
    out.begin_object();
    out.key(tag_key);
    out.string(names[variant.index()]);
    with_index<N>(variant.index(), [&]<std::size_t I>(std::integral_constant<std::size_t, I> index) {
        rest(index, std::get<I>(variant));
    });
    out.end_object();
}

// The rest of a variant that has no fields and ignores the keys beside the tag: a map is dropped
// unread; a sequence must be empty ("invalid length n, expected 0 elements in sequence"); any other
// node is an invalid type against `expected` ("unit variant DocumentSource::Input").
[[nodiscard]] JsonResult<void> read_unit_variant_content(BufferedValue&& rest, std::string_view expected);

// ---- Declaring internally tagged unions ----

// A variant whose body the codec `Body` reads from the buffered rest (a record codec, usually one of
// a "struct variant U::V" table; a record with no fields refuses every key beside the tag).
template <class Body>
struct VariantRow {
    std::string_view name;
    std::string_view unit_expected;  // set only for unit variants
};
struct UnitVariantBody {};

template <class Body>
constexpr VariantRow<Body> variant_body(std::string_view name) {
    return {name, {}};
}
constexpr VariantRow<UnitVariantBody> unit_variant(std::string_view name, std::string_view expected) {
    return {name, expected};
}

template <class U, class... Bodies>
struct InternallyTaggedTable {
    using union_type = U;
    using body_types = std::tuple<Bodies...>;
    static constexpr std::size_t size = sizeof...(Bodies);

    std::string_view tag_key;
    std::string_view expected;
    std::array<std::string_view, sizeof...(Bodies)> names;
    std::array<std::string_view, sizeof...(Bodies)> unit_expected;

    constexpr UnionTag tag() const { return {tag_key, expected, NameList(names.data(), names.size())}; }
};

template <class U, class... Bodies>
constexpr InternallyTaggedTable<U, Bodies...> internally_tagged(std::string_view tag_key,
                                                                std::string_view expected,
                                                                VariantRow<Bodies>... variants) {
    static_assert(std::variant_size_v<union_variant_t<U>> == sizeof...(Bodies),
                  "one variant body per alternative, in order");
    return {tag_key, expected, {variants.name...}, {variants.unit_expected...}};
}

template <const auto& Table>
struct InternallyTaggedCodec {
    using TableType = std::remove_cvref_t<decltype(Table)>;
    using value_type = typename TableType::union_type;

    [[nodiscard]] static JsonResult<value_type> from_text(TextReader& reader) {
        return body(split_tagged_json(reader, Table.tag()));
    }
    [[nodiscard]] static JsonResult<value_type> from_content(BufferedValue&& content) {
        return body(split_tagged_content(std::move(content), Table.tag()));
    }
    [[nodiscard]] static JsonResult<value_type> from_borrowed(const BufferedValue& content) {
        return body(split_borrowed_tagged_content(content, Table.tag()));
    }
    [[nodiscard]] static JsonResult<value_type> from_value(Value&& value) {
        return body(split_tagged_value(std::move(value), Table.tag()));
    }

    // The variant named by the split's tag, read from its rest.
    [[nodiscard]] static JsonResult<value_type> body(JsonResult<TagSplit>&& read) {
        OSTREL_TRY(split, std::move(read));
        return with_index<TableType::size>(split.tag,
                                           [&]<std::size_t I>(std::integral_constant<std::size_t, I>) {
                                               return read_variant<I>(std::move(split.rest));
                                           });
    }

    // {"tag": name, …the variant's members…}
    template <class Sink>
    static void write(Sink& out, const value_type& value) {
        write_tagged_object(out, Table.tag_key, Table.names, value,
                            [&]<std::size_t I>(std::integral_constant<std::size_t, I>, const auto& variant) {
                                using Body = std::tuple_element_t<I, typename TableType::body_types>;
                                if constexpr (!std::is_same_v<Body, UnitVariantBody>)
                                    Body::write_members(out, variant);
                            });
    }

private:
    template <std::size_t I>
    [[nodiscard]] static JsonResult<value_type> read_variant(BufferedValue&& rest) {
        using Body = std::tuple_element_t<I, typename TableType::body_types>;
        using Alternative = std::variant_alternative_t<I, union_variant_t<value_type>>;
        if constexpr (std::is_same_v<Body, UnitVariantBody>) {
            OSTREL_TRY_VOID(read_unit_variant_content(std::move(rest), Table.unit_expected[I]));
            return value_type(std::in_place_index<I>, Alternative{});
        } else {
            OSTREL_TRY(read, Body::from_content(std::move(rest)));
            return value_type(std::in_place_index<I>, Alternative{std::move(read)});
        }
    }
};

// ---- Adjacently tagged unions ----

// The content of variant i is read by codec Content and becomes the alternative Alternative{content}
// (a params record itself, or a one-member wrapper such as struct Percent { std::uint8_t value; }).
template <class Content>
struct ContentRow {
    std::string_view name;
};
template <class Content>
constexpr ContentRow<Content> content_variant(std::string_view name) {
    return {name};
}

// The content of a variant that carries none: the content key may be left out, or hold null; the
// alternative is built empty. Written with the tag alone.
struct UnitContent : UnitCodec {};
constexpr ContentRow<UnitContent> unit_content_variant(std::string_view name) { return {name}; }

template <class U, class... Contents>
struct AdjacentlyTaggedTable {
    using union_type = U;
    using content_types = std::tuple<Contents...>;
    static constexpr std::size_t size = sizeof...(Contents);

    std::string_view tag_key;      // "type"
    std::string_view content_key;  // "params"
    std::string_view expected;     // "adjacently tagged enum Action"
    std::array<std::string_view, sizeof...(Contents)> names;

    constexpr NameList name_list() const { return NameList(names.data(), names.size()); }
};

template <class U, class... Contents>
constexpr AdjacentlyTaggedTable<U, Contents...> adjacently_tagged(std::string_view tag_key,
                                                                  std::string_view content_key,
                                                                  std::string_view expected,
                                                                  ContentRow<Contents>... variants) {
    static_assert(std::variant_size_v<union_variant_t<U>> == sizeof...(Contents),
                  "one content reader per alternative, in order");
    return {tag_key, content_key, expected, {variants.name...}};
}

// A key of an adjacently tagged object that is neither the tag key nor the content key:
// invalid value: string "x", expected "type" or "params".
JsonReadError not_tag_or_content_key(std::string_view key, std::string_view tag_key,
                                     std::string_view content_key);

template <const auto& Table>
class AdjacentlyTaggedCodec {
    using TableType = std::remove_cvref_t<decltype(Table)>;
    static constexpr std::size_t N = TableType::size;
    template <std::size_t I>
    using ContentAt = std::tuple_element_t<I, typename TableType::content_types>;

public:
    using value_type = typename TableType::union_type;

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
        if (content.is_map()) {
            auto& map = content.as_map();
            return members(
                map,
                [](BufferedEntry& entry) {
                    return entry.key.is_string() ? entry.key.as_string() : std::string_view{};
                },
                [](BufferedEntry& entry) {
                    return read_plain_name_from_content(std::move(entry.value), Table.name_list());
                },
                [](std::size_t tag, BufferedEntry& entry) {
                    return read_content(tag, std::move(entry.value));
                },
                [](BufferedEntry& entry) { return std::move(entry.value); });
        }
        if (content.is_sequence()) {
            // The tag is read before the length is checked, as on the text road.
            auto& elements = content.as_sequence();
            if (elements.empty()) return std::unexpected(invalid_length(0, Table.expected));
            OSTREL_TRY(tag, read_buffered_variant_tag(std::move(elements[0]), Table.name_list()));
            if (elements.size() < 2) return std::unexpected(invalid_length(1, Table.expected));
            auto read = read_content(tag, std::move(elements[1]));
            if (read && elements.size() > 2)
                return std::unexpected(invalid_length(elements.size(), elements_in_sequence(2)));
            return read;
        }
        return std::unexpected(invalid_type(content.unexpected(), Table.expected));
    }

    // Variant `tag` (an index into the table's names) from its content held as a buffered value:
    // what the object form reads once it has both, for a caller that keeps the tag apart.
    [[nodiscard]] static JsonResult<value_type> from_tag_and_content(std::size_t tag,
                                                                     BufferedValue&& content) {
        return read_content(tag, std::move(content));
    }

    [[nodiscard]] static JsonResult<value_type> from_value(Value&& value) {
        if (value.kind() == Value::Kind::Object) {
            // A parsed object visits its keys in byte order, so "params" comes before "type" and the
            // params are buffered first.
            return members(
                value.as_object(), [](Value::Member& member) { return std::string_view(member.first); },
                [](Value::Member& member) {
                    return read_plain_name_from_value(std::move(member.second), Table.name_list());
                },
                [](std::size_t tag, Value::Member& member) {
                    return with_content(tag, [&]<std::size_t I>(std::integral_constant<std::size_t, I>) {
                        return wrap<I>(ContentAt<I>::from_value(std::move(member.second)));
                    });
                },
                [](Value::Member& member) { return take_parsed_json_value(std::move(member.second)); });
        }
        if (value.kind() == Value::Kind::Array) {
            auto& elements = value.as_array();
            if (elements.empty()) return std::unexpected(invalid_length(0, Table.expected));
            OSTREL_TRY(tag, read_variant_name_from_value(std::move(elements[0]), Table.name_list()));
            if (elements.size() < 2) return std::unexpected(invalid_length(1, Table.expected));
            auto read = with_content(tag, [&]<std::size_t I>(std::integral_constant<std::size_t, I>) {
                return wrap<I>(ContentAt<I>::from_value(std::move(elements[1])));
            });
            if (read && elements.size() > 2)
                return std::unexpected(invalid_length(elements.size(), "fewer elements in array"));
            return read;
        }
        return std::unexpected(invalid_type(value.unexpected(), Table.expected));
    }

    // {"tag": name, "content": …}; a variant without content writes its tag alone.
    template <class Sink>
    static void write(Sink& out, const value_type& value) {
        write_tagged_object(out, Table.tag_key, Table.names, value,
                            [&]<std::size_t I>(std::integral_constant<std::size_t, I>, const auto& variant) {
                                if constexpr (!std::is_same_v<ContentAt<I>, UnitContent>) {
                                    out.key(Table.content_key);
                                    ContentAt<I>::write(out, content_of<I>(variant));
                                }
                            });
    }

private:
    template <std::size_t I>
    using AlternativeAt = std::variant_alternative_t<I, union_variant_t<value_type>>;

    template <std::size_t I, class T>
    [[nodiscard]] static JsonResult<value_type> wrap(JsonResult<T>&& read) {
        OSTREL_TRY(content, std::move(read));
        if constexpr (std::is_same_v<ContentAt<I>, UnitContent>)
            return value_type(std::in_place_index<I>);
        else
            return value_type(std::in_place_index<I>, AlternativeAt<I>{std::move(content)});
    }

    // The content an alternative holds: the alternative itself, or the one member of its wrapper.
    template <std::size_t I>
    static const auto& content_of(const AlternativeAt<I>& alternative) {
        if constexpr (std::is_same_v<AlternativeAt<I>, typename ContentAt<I>::value_type>) {
            return alternative;
        } else {
            const auto& [content] = alternative;
            return content;
        }
    }

    template <class Fn>
    [[nodiscard]] static JsonResult<value_type> with_content(std::size_t tag, Fn&& fn) {
        return with_index<N>(tag, fn);
    }

    // The object form ended without the content key: an empty alternative for a variant without
    // content, a missing field for any other.
    [[nodiscard]] static JsonResult<value_type> without_content(std::size_t tag) {
        return with_content(
            tag, [&]<std::size_t I>(std::integral_constant<std::size_t, I>) -> JsonResult<value_type> {
                if constexpr (std::is_same_v<ContentAt<I>, UnitContent>)
                    return value_type(std::in_place_index<I>);
                else
                    return std::unexpected(missing_field(Table.content_key));
            });
    }

    [[nodiscard]] static JsonResult<value_type> read_content(std::size_t tag, BufferedValue&& content) {
        return with_content(tag, [&]<std::size_t I>(std::integral_constant<std::size_t, I>) {
            return wrap<I>(ContentAt<I>::from_content(std::move(content)));
        });
    }

    // The object form over buffered entries or parsed members: tag and content in either order, a
    // content met first held until the tag is known.
    template <class Entries, class KeyOf, class ReadTag, class ReadContent, class Hold>
    [[nodiscard]] static JsonResult<value_type> members(Entries& entries, KeyOf key_of, ReadTag read_tag,
                                                        ReadContent read_now, Hold hold) {
        std::optional<std::size_t> tag;
        std::optional<BufferedValue> held;
        std::optional<value_type> result;
        bool content_seen = false;
        for (auto& entry : entries) {
            const std::string_view key = key_of(entry);
            if (key == Table.tag_key) {
                if (tag) return std::unexpected(duplicate_field(Table.tag_key));
                OSTREL_TRY(read, read_tag(entry));
                tag = read;
                if (held) {
                    OSTREL_TRY(body, read_content(*tag, std::move(*held)));
                    result = std::move(body);
                    held.reset();
                }
            } else if (key == Table.content_key) {
                if (content_seen) return std::unexpected(duplicate_field(Table.content_key));
                content_seen = true;
                if (tag) {
                    OSTREL_TRY(body, read_now(*tag, entry));
                    result = std::move(body);
                } else {
                    held = hold(entry);
                }
            } else {
                return std::unexpected(not_tag_or_content_key(key, Table.tag_key, Table.content_key));
            }
        }
        if (!tag) return std::unexpected(missing_field(Table.tag_key));
        if (!content_seen) return without_content(*tag);
        return std::move(*result);
    }

    [[nodiscard]] static JsonResult<value_type> object_from_text(TextReader& reader) {
        OSTREL_TRY_VOID(reader.begin_object(Table.expected));
        JsonResult<value_type> body = members_from_text(reader);
        JsonResult<void> end = reader.end_object();
        return close_body(reader, std::move(body), std::move(end));
    }

    [[nodiscard]] static JsonResult<value_type> array_from_text(TextReader& reader) {
        OSTREL_TRY_VOID(reader.begin_array(Table.expected));
        JsonResult<value_type> body = elements_from_text(reader);
        JsonResult<void> end = reader.end_array();
        return close_body(reader, std::move(body), std::move(end));
    }

    [[nodiscard]] static JsonResult<value_type> members_from_text(TextReader& reader) {
        std::string scratch;
        std::optional<std::size_t> tag;
        std::optional<BufferedValue> held;
        std::optional<value_type> result;
        bool content_seen = false;
        while (true) {
            OSTREL_TRY(key, reader.next_key(scratch));
            if (!key) break;
            if (*key == Table.tag_key) {
                if (tag) return std::unexpected(duplicate_field(Table.tag_key));
                OSTREL_TRY_VOID(reader.read_colon());
                OSTREL_TRY(read, read_plain_name_from_text(reader, Table.name_list()));
                tag = read;
                if (held) {
                    OSTREL_TRY(body, read_content(*tag, std::move(*held)));
                    result = std::move(body);
                    held.reset();
                }
            } else if (*key == Table.content_key) {
                if (content_seen) return std::unexpected(duplicate_field(Table.content_key));
                content_seen = true;
                OSTREL_TRY_VOID(reader.read_colon());
                if (tag) {
                    auto body =
                        with_content(*tag, [&]<std::size_t I>(std::integral_constant<std::size_t, I>) {
                            return wrap<I>(ContentAt<I>::from_text(reader));
                        });
                    if (!body) return body;
                    result = std::move(*body);
                } else {
                    // Met before the tag: buffered and read once the tag is known.
                    OSTREL_TRY(buffered, buffer_any_json_value(reader));
                    held = std::move(buffered);
                }
            } else {
                return std::unexpected(not_tag_or_content_key(*key, Table.tag_key, Table.content_key));
            }
        }
        if (!tag) return std::unexpected(missing_field(Table.tag_key));
        if (!content_seen) return without_content(*tag);
        return std::move(*result);
    }

    [[nodiscard]] static JsonResult<value_type> elements_from_text(TextReader& reader) {
        OSTREL_TRY(first, reader.next_element());
        if (!first) return std::unexpected(invalid_length(0, Table.expected));
        OSTREL_TRY(tag, read_variant_name_from_text(reader, Table.name_list()));
        OSTREL_TRY(second, reader.next_element());
        if (!second) return std::unexpected(invalid_length(1, Table.expected));
        return with_content(tag, [&]<std::size_t I>(std::integral_constant<std::size_t, I>) {
            return wrap<I>(ContentAt<I>::from_text(reader));
        });
    }
};

}  // namespace ostrel::core::json
