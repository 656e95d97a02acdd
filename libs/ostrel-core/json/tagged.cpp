/*
 * Takes a tagged union apart before any variant body is read: one step finds the element or entry
 * that names the variant and turns it into an index, and what is left goes into a buffered map or
 * sequence. Four entry points cover text, a consumed buffered value, a borrowed buffered value and
 * a parsed value, and each accepts an object or an array and refuses other kinds against the
 * union's expected text. The caller uses the index to choose a body reader and hands it the rest;
 * for a variant without fields that reader is the unit check near the end. Nothing is kept between
 * calls.
 */
#include "ostrel-core/json/tagged.hpp"
#include "ostrel-core/support/try.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace ostrel::core::json {
namespace {

// A rest is pre-sized to what it will hold, but a declared size cannot make it allocate without bound.
constexpr std::size_t kMaxReservedEntries = 16384;
// Beyond this count the vector grows as elements are pushed: 100000 elements reserve 32768 slots
// first, and none are lost.
constexpr std::size_t kMaxReservedElements = 32768;

// The tag may stand anywhere in the object, so the other entries are buffered up to the closing
// brace. With names "input" and "fixed", {"path": "a", "mode": "fixed"} under tag key "mode" gives
// tag 1 and the rest {"path": "a"}.
JsonResult<TagSplit> split_object_from_text(TextReader& reader, const UnionTag& tag) {
    OSTREL_TRY_VOID(reader.begin_object(tag.expected));
    TagSplit split;
    BufferedValue::Map rest;
    // The loop sits in a lambda so that a failing read leaves only the lambda. end_object still
    // runs after it, and close_body receives both results.
    JsonResult<void> body = [&]() -> JsonResult<void> {
        std::string scratch;
        bool have_tag = false;
        while (true) {
            OSTREL_TRY(key, reader.next_key(scratch));
            if (!key) break;
            if (*key == tag.key) {
                // A second tag fails before its value is read, even when both are equal.
                if (have_tag) return fail(duplicate_field(tag.key));
                OSTREL_TRY_VOID(reader.read_colon());
                OSTREL_TRY(index, read_variant_name_from_text(reader, tag.names));
                split.tag = index;
                have_tag = true;
                continue;
            }
            // The name is stored before the value is read. A key the reader does not report as
            // borrowed is copied, because its view may lie in scratch, which the next next_key
            // call reuses and which ends with this lambda while rest lives on.
            BufferedValue name = reader.borrows(*key) ? BufferedValue::borrowed_string(*key)
                                                      : BufferedValue::held_string(std::string(*key));
            OSTREL_TRY_VOID(reader.read_colon());
            OSTREL_TRY(value, buffer_any_json_value(reader));
            rest.push_back(BufferedEntry{std::move(name), std::move(value)});
        }
        // Only the end of the object proves the tag absent; an empty object also fails here.
        if (!have_tag) return fail(missing_field(tag.key));
        return {};
    }();
    JsonResult<void> end = reader.end_object();
    OSTREL_TRY_VOID(close_body(reader, std::move(body), std::move(end)));
    split.rest = BufferedValue::of_map(std::move(rest));
    return split;
}

// Here position alone marks the tag: the first element must name the variant, and later ones are
// buffered unexamined. ["fixed", "a"] gives tag 1 and the rest ["a"].
JsonResult<TagSplit> split_array_from_text(TextReader& reader, const UnionTag& tag) {
    OSTREL_TRY_VOID(reader.begin_array(tag.expected));
    TagSplit split;
    BufferedValue::Sequence rest;
    JsonResult<void> body = [&]() -> JsonResult<void> {
        OSTREL_TRY(first, reader.next_element());
        if (!first) return fail(missing_field(tag.key));
        OSTREL_TRY(index, read_variant_name_from_text(reader, tag.names));
        split.tag = index;
        while (true) {
            OSTREL_TRY(more, reader.next_element());
            if (!more) return {};
            OSTREL_TRY(value, buffer_any_json_value(reader));
            rest.push_back(std::move(value));
        }
    }();
    JsonResult<void> end = reader.end_array();
    OSTREL_TRY_VOID(close_body(reader, std::move(body), std::move(end)));
    split.rest = BufferedValue::of_sequence(std::move(rest));
    return split;
}

// The split of a buffered value; `take` moves a node out of the input (owned) or copies it (borrowed).
template <class Content, class Take>
JsonResult<TagSplit> split_buffered(Content& content, const UnionTag& tag, Take take) {
    // On the borrowed road Content is deduced as const, so the entries reach take as const nodes.
    // On the owned road an error part way leaves the input partly moved out, so it must not be
    // read again.
    TagSplit split;
    if (content.is_map()) {
        auto& entries = content.as_map();
        BufferedValue::Map rest;
        rest.reserve(std::min(entries.size(), kMaxReservedEntries));
        bool have_tag = false;
        for (auto& entry : entries) {
            // A buffered key need not be a string, so its kind is tested before as_string; an
            // entry with another kind of key goes into the rest.
            if (entry.key.is_string() && entry.key.as_string() == tag.key) {
                if (have_tag) return fail(duplicate_field(tag.key));
                OSTREL_TRY(index, read_buffered_variant_tag(take(entry.value), tag.names));
                split.tag = index;
                have_tag = true;
                continue;
            }
            rest.push_back(BufferedEntry{take(entry.key), take(entry.value)});
        }
        if (!have_tag) return fail(missing_field(tag.key));
        split.rest = BufferedValue::of_map(std::move(rest));
        return split;
    }
    if (content.is_sequence()) {
        auto& elements = content.as_sequence();
        // This check must come first: front() needs an element, and size() - 1 below would wrap
        // around at zero.
        if (elements.empty()) return fail(missing_field(tag.key));
        OSTREL_TRY(index, read_buffered_variant_tag(take(elements.front()), tag.names));
        split.tag = index;
        BufferedValue::Sequence rest;
        rest.reserve(std::min(elements.size() - 1, kMaxReservedElements));
        for (std::size_t i = 1; i < elements.size(); ++i) rest.push_back(take(elements[i]));
        split.rest = BufferedValue::of_sequence(std::move(rest));
        return split;
    }
    return fail(invalid_type(content.unexpected(), tag.expected));
}

}  // namespace

JsonResult<TagSplit> split_tagged_json(TextReader& reader, const UnionTag& tag) {
    switch (reader.peek()) {
        case Peek::Object:
            return split_object_from_text(reader, tag);
        case Peek::Array:
            return split_array_from_text(reader, tag);
        default:
            return fail(reader.invalid_type_here(tag.expected));
    }
}

JsonResult<TagSplit> split_tagged_content(BufferedValue&& content, const UnionTag& tag) {
    // The named parameter is an lvalue, so Content is deduced as non-const and the nodes can be
    // moved from.
    return split_buffered(content, tag, [](BufferedValue& node) { return std::move(node); });
}

JsonResult<TagSplit> split_borrowed_tagged_content(const BufferedValue& content, const UnionTag& tag) {
    return split_buffered(content, tag, [](const BufferedValue& node) { return BufferedValue(node); });
}

JsonResult<TagSplit> split_tagged_value(Value&& value, const UnionTag& tag) {
    TagSplit split;
    if (value.kind() == Value::Kind::Object) {
        auto& members = value.as_object();
        BufferedValue::Map rest;
        // Counts the tag's entry too, so one slot stays spare once the tag is left out.
        rest.reserve(members.size());
        bool have_tag = false;  // a parsed object holds each key once
        for (auto& [key, member] : members) {
            if (key == tag.key) {
                OSTREL_TRY(index, read_variant_name_from_value(std::move(member), tag.names));
                split.tag = index;
                have_tag = true;
                continue;
            }
            rest.push_back(BufferedEntry{BufferedValue::held_string(std::move(key)),
                                         take_parsed_json_value(std::move(member))});
        }
        if (!have_tag) return fail(missing_field(tag.key));
        split.rest = BufferedValue::of_map(std::move(rest));
        return split;
    }
    if (value.kind() == Value::Kind::Array) {
        auto& elements = value.as_array();
        if (elements.empty()) return fail(missing_field(tag.key));
        OSTREL_TRY(index, read_variant_name_from_value(std::move(elements.front()), tag.names));
        split.tag = index;
        BufferedValue::Sequence rest;
        rest.reserve(elements.size() - 1);
        for (std::size_t i = 1; i < elements.size(); ++i)
            rest.push_back(take_parsed_json_value(std::move(elements[i])));
        split.rest = BufferedValue::of_sequence(std::move(rest));
        return split;
    }
    return fail(invalid_type(value.unexpected(), tag.expected));
}

// A successful split yields a map or a sequence, so the type error is for a rest built some other
// way. ["input"] leaves zero elements and passes; ["input", 1, 2] leaves two and fails with length
// 2.
JsonResult<void> read_unit_variant_content(BufferedValue&& rest, std::string_view expected) {
    if (rest.is_map()) return {};  // the keys beside the tag are dropped unread
    if (rest.is_sequence()) {
        const std::size_t count = rest.as_sequence().size();
        if (count == 0) return {};
        return fail(invalid_length(count, elements_in_sequence(0)));
    }
    return fail(invalid_type(rest.unexpected(), expected));
}

// The member loops of the adjacently tagged codec call this as soon as a key matches neither name,
// so the value of an unknown key is not read.
JsonReadError not_tag_or_content_key(std::string_view key, std::string_view tag_key,
                                     std::string_view content_key) {
    return invalid_value(Unexpected::of_string(key), fmt::format("\"{}\" or \"{}\"", tag_key, content_key));
}

}  // namespace ostrel::core::json
