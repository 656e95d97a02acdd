#pragma once
// Closed lists of names: the plain-name enumerations (unit variants: an icon's kind, a window
// preset) and the tags that choose a union's variant. A name is held as its 0-based index in
// declaration order and matched byte for byte, case included, after escapes are decoded.
//
// The roads differ (and the differences are the point of having one reader per road):
//   plain name       text: a string, or {"name": null}; anything else "expected value"
//                    buffered: a string, or a one-key map whose value is null or {} (an empty map)
//                    value tree: a string, or a one-key object whose value is null
//   variant tag      text and value tree: a string only ("expected variant identifier")
//                    buffered: a string, or an unsigned integer taken as the index
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "ostrel-core/json/codec.hpp"

namespace ostrel::core::json {

using NameList = std::span<const std::string_view>;

// The index of `name`, or "unknown variant `name`, expected …" listing the names (unpositioned).
[[nodiscard]] JsonResult<std::size_t> match_variant_name(std::string_view name, NameList names);

// A plain name at the reader's place, in the string form or the one-key object form with a null
// value; the reader stands after it. Errors are positioned.
[[nodiscard]] JsonResult<std::size_t> read_plain_name_from_text(TextReader& reader, NameList names);
// A name that must be a bare JSON string: a union's tag, the first element of an adjacently tagged
// union's array form. Anything else: "invalid type: F, expected variant identifier", positioned.
[[nodiscard]] JsonResult<std::size_t> read_variant_name_from_text(TextReader& reader, NameList names);

// A plain name held in a buffered node (consumed). Unpositioned errors.
[[nodiscard]] JsonResult<std::size_t> read_plain_name_from_content(BufferedValue&& content, NameList names);
// A union's tag from a buffered node (consumed): a name, or an unsigned integer below the number of
// names ("invalid value: integer `N`, expected variant index 0 <= i < K" otherwise).
[[nodiscard]] JsonResult<std::size_t> read_buffered_variant_tag(BufferedValue&& content, NameList names);

// A plain name in a parsed value (consumed): a string, or a one-key object with a null value.
[[nodiscard]] JsonResult<std::size_t> read_plain_name_from_value(Value&& value, NameList names);
// A union's tag in a parsed value: a string only.
[[nodiscard]] JsonResult<std::size_t> read_variant_name_from_value(Value&& value, NameList names);

// The codec of a plain-name enumeration E whose enumerators are 0 … N-1 in the order of `Names`
// (a constexpr array of std::string_view):
//     inline constexpr std::array<std::string_view, 2> kIconKindNames{"builtin", "embedded"};
//     template <> struct JsonCodec<IconKind> : PlainNameCodec<IconKind, kIconKindNames> {};
template <class E, const auto& Names>
struct PlainNameCodec {
    using value_type = E;
    static constexpr NameList names() { return NameList(Names.data(), Names.size()); }
    [[nodiscard]] static JsonResult<E> from_text(TextReader& reader) {
        return as_enum(read_plain_name_from_text(reader, names()));
    }
    [[nodiscard]] static JsonResult<E> from_content(BufferedValue&& content) {
        return as_enum(read_plain_name_from_content(std::move(content), names()));
    }
    [[nodiscard]] static JsonResult<E> from_value(Value&& value) {
        return as_enum(read_plain_name_from_value(std::move(value), names()));
    }
    // The name as a string.
    template <class Sink>
    static void write(Sink& out, E value) {
        out.string(Names[static_cast<std::size_t>(value)]);
    }

private:
    [[nodiscard]] static JsonResult<E> as_enum(JsonResult<std::size_t> read) {
        OSTREL_TRY(index, std::move(read));
        return static_cast<E>(index);
    }
};

}  // namespace ostrel::core::json
