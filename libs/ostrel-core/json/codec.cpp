/*
 * Turns parsed JSON trees into buffered values, and reads UUIDs from JSON text, buffered nodes and
 * parsed values. The tree conversion walks a value recursively and moves its strings and keys out,
 * so the source is spent afterwards. The UUID readers first make sure they hold a string and then
 * all end in the same parse, which keeps the accepted forms and the failure text equal; the text
 * reader alone adds a position.
 */
#include "ostrel-core/json/codec.hpp"
#include "ostrel-core/support/try.hpp"

namespace ostrel::core::json {

BufferedValue take_parsed_json_value(Value&& value) {
    switch (value.kind()) {
        case Value::Kind::Null:
            return BufferedValue::null();
        case Value::Kind::Bool:
            return BufferedValue::of_bool(value.as_bool());
        case Value::Kind::Number:
            return BufferedValue::of_number(value.as_number());
        case Value::Kind::String:
            return BufferedValue::held_string(std::move(value.as_string()));
        case Value::Kind::Array: {
            auto& elements = value.as_array();
            BufferedValue::Sequence sequence;
            sequence.reserve(elements.size());  // the tree already holds every element
            // Recursion goes as deep as the tree is nested; element order is kept.
            for (auto& element : elements) sequence.push_back(take_parsed_json_value(std::move(element)));
            return BufferedValue::of_sequence(std::move(sequence));
        }
        case Value::Kind::Object: {
            auto& members = value.as_object();
            BufferedValue::Map map;
            map.reserve(members.size());
            for (auto& [key, member] : members)
                map.push_back(BufferedEntry{BufferedValue::held_string(std::move(key)),
                                            take_parsed_json_value(std::move(member))});
            return BufferedValue::of_map(std::move(map));
        }
    }
    // Each case above returns, so this is reached only by a kind outside the listed ones.
    return BufferedValue::null();
}

JsonResult<Uuid> UuidCodec::parse(std::string_view text) {
    auto uuid = parse_uuid(text);
    if (!uuid) return read_error("UUID parsing failed: " + uuid.error());
    return *uuid;
}

JsonResult<Uuid> UuidCodec::from_text(TextReader& reader) {
    std::string scratch;
    OSTREL_TRY(text, reader.read_string(scratch, expected));
    // The string is already consumed here, so a refused "abc" is placed at column 5, its closing
    // quote.
    return reader.positioned(parse(text));
}

JsonResult<Uuid> UuidCodec::from_content(BufferedValue&& content) {
    return read_uuid_from_content(std::move(content), expected);
}

JsonResult<Uuid> read_uuid_from_content(BufferedValue&& content, std::string_view expected) {
    // The kind is checked before as_string, and the message uses the caller's wording.
    if (!content.is_string()) return std::unexpected(invalid_type(content.unexpected(), expected));
    return UuidCodec::parse(content.as_string());
}

JsonResult<Uuid> UuidCodec::from_value(Value&& value) {
    if (value.kind() != Value::Kind::String)
        return std::unexpected(invalid_type(value.unexpected(), expected));
    return parse(value.as_string());
}

}  // namespace ostrel::core::json
