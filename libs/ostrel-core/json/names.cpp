/*
 * Turns a name found in JSON into its 0-based index in a closed list, from raw text, a buffered
 * node or a parsed value tree. Each reader first checks the shape it was given, then hands the
 * string to match_variant_name; only a buffered tag can give an index without a name. Errors of
 * the match carry no position, so the text readers wrap them with the reader's place, while the
 * others pass them on as they are.
 */
#include "ostrel-core/json/names.hpp"
#include "ostrel-core/support/try.hpp"

#include <fmt/format.h>

namespace ostrel::core::json {
namespace {

constexpr std::string_view kVariantIdentifier = "variant identifier";

// Lets a buffered {"left_half":{}} count as a name without a value; the text and value readers
// refuse that form.
bool is_empty_map(const BufferedValue& value) { return value.is_map() && value.as_map().empty(); }

}  // namespace

// Scans in list order and stops at the first equal name, so a name listed twice gives its lower
// index. An empty list refuses every name.
JsonResult<std::size_t> match_variant_name(std::string_view name, NameList names) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return i;
    return fail(unknown_variant(name, names));
}

JsonResult<std::size_t> read_plain_name_from_text(TextReader& reader, NameList names) {
    auto byte = reader.peek_byte();
    if (!byte) return fail(reader.error_at_next("EOF while parsing a value"));
    std::string scratch;
    if (*byte == '"') {
        OSTREL_TRY(text, reader.read_string(scratch));
        return reader.positioned(match_variant_name(text, names));
    }
    if (*byte != '{') return fail(reader.error_at_next("expected value"));

    // The object form {"name": null}: one level of nesting while it is open.
    OSTREL_TRY_VOID(reader.enter_nesting());
    reader.skip_byte();
    auto first = reader.peek_byte();
    if (!first) return fail(reader.error_at_next("EOF while parsing an object"));
    // Tested before the quote check, so that "{}" reports "expected value" and not "key must be a
    // string".
    if (*first == '}') return fail(reader.error_at_next("expected value"));
    if (*first != '"') return fail(reader.error_at_next("key must be a string"));
    OSTREL_TRY(key, reader.read_string(scratch));
    // An unknown name fails here, before its colon and value are read.
    OSTREL_TRY(index, reader.positioned(match_variant_name(key, names)));
    OSTREL_TRY_VOID(reader.read_colon());
    // "unit" is the expectation quoted when another kind of value stands here, as in "invalid
    // type: map, expected unit".
    OSTREL_TRY_VOID(reader.read_null("unit"));
    reader.leave_nesting();
    auto close = reader.peek_byte();
    // A second key, or anything else before the brace, is a syntax error at that byte.
    if (!close) return fail(reader.error_at_next("EOF while parsing an object"));
    if (*close != '}') return fail(reader.error_at_next("expected value"));
    reader.skip_byte();
    return index;
}

JsonResult<std::size_t> read_variant_name_from_text(TextReader& reader, NameList names) {
    auto byte = reader.peek_byte();
    if (!byte) return fail(reader.error_at_next("EOF while parsing a value"));
    if (*byte != '"') return fail(reader.invalid_type_here(kVariantIdentifier));
    std::string scratch;
    OSTREL_TRY(text, reader.read_string(scratch));
    return reader.positioned(match_variant_name(text, names));
}

JsonResult<std::size_t> read_plain_name_from_content(BufferedValue&& content, NameList names) {
    if (content.is_string()) return match_variant_name(content.as_string(), names);
    if (!content.is_map()) return fail(invalid_type(content.unexpected(), "string or map"));
    auto& map = content.as_map();
    // Refuses both {} and a map with several keys, and so guarantees that front() below has an
    // entry.
    if (map.size() != 1) return fail(invalid_value(Unexpected::map(), "map with a single key"));
    // The name is recognised before its value is looked at.
    OSTREL_TRY(index, read_buffered_variant_tag(std::move(map.front().key), names));
    const BufferedValue& value = map.front().value;
    if (value.is_null() || is_empty_map(value)) return index;
    return fail(invalid_type(value.unexpected(), "unit"));
}

// Also reads the key of a plain name's buffered map, so an unsigned integer key is taken as an
// index there too. Signed numbers, floats and the remaining kinds fall to the type error.
JsonResult<std::size_t> read_buffered_variant_tag(BufferedValue&& content, NameList names) {
    switch (content.kind()) {
        case BufferedValue::Kind::String:
            return match_variant_name(content.as_string(), names);
        case BufferedValue::Kind::Unsigned: {
            const std::uint64_t index = content.as_number().as_unsigned();
            // Compared at 64 bits before the cast, so a huge index cannot shrink into range. With
            // 11 names, 10 is accepted and 11 refused.
            if (index < names.size()) return static_cast<std::size_t>(index);
            return fail(invalid_value(Unexpected::of_unsigned(index),
                                      fmt::format("variant index 0 <= i < {}", names.size())));
        }
        default:
            return fail(invalid_type(content.unexpected(), kVariantIdentifier));
    }
}

JsonResult<std::size_t> read_plain_name_from_value(Value&& value, NameList names) {
    if (value.kind() == Value::Kind::String) return match_variant_name(value.as_string(), names);
    if (value.kind() != Value::Kind::Object) return fail(invalid_type(value.unexpected(), "string or map"));
    auto& members = value.as_object();
    if (members.size() != 1) return fail(invalid_value(Unexpected::map(), "map with a single key"));
    // An object's key is already a string here, so it is matched directly and an index is never
    // accepted.
    OSTREL_TRY(index, match_variant_name(members.front().first, names));
    const Value& unit = members.front().second;
    if (unit.is_null()) return index;
    return fail(invalid_type(unit.unexpected(), "unit"));
}

JsonResult<std::size_t> read_variant_name_from_value(Value&& value, NameList names) {
    if (value.kind() != Value::Kind::String)
        return fail(invalid_type(value.unexpected(), kVariantIdentifier));
    return match_variant_name(value.as_string(), names);
}

}  // namespace ostrel::core::json
