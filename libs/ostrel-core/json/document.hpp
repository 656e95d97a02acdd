#pragma once
// One whole JSON text as a value of a codec's type, and back: a skill document, a built-in pack, a
// settings value, a stored column.
#include <string>
#include <string_view>
#include <utility>

#include "ostrel-core/json/codec.hpp"
#include "ostrel-core/json/value_builder.hpp"
#include "ostrel-core/json/writer.hpp"
#include "ostrel-core/support/try.hpp"

namespace ostrel::core::json {

// White space around the one value, nothing else after it ("trailing characters" at the first other
// byte; the value read so far is dropped). The reader's own errors carry their position; an error of
// a buffered body that no text reader enclosed (a tagged union as the whole text) has none.
template <class C>
[[nodiscard]] JsonResult<typename C::value_type> read_json_document(std::string_view text) {
    TextReader reader(text);
    OSTREL_TRY(value, C::from_text(reader));
    OSTREL_TRY_VOID(reader.end_document());
    return value;
}

template <class T>
[[nodiscard]] JsonResult<T> read_json_document_as(std::string_view text) {
    return read_json_document<JsonCodec<T>>(text);
}

// The value as one JSON text, compact or pretty (two spaces, ": "), without a line break at the end.
template <class C>
std::string write_json_document(const typename C::value_type& value,
                                JsonWriter::Layout layout = JsonWriter::Layout::Compact) {
    JsonWriter out(layout);
    C::write(out, value);
    return std::move(out).take();
}

template <class T>
std::string write_json_document_as(const T& value, JsonWriter::Layout layout = JsonWriter::Layout::Compact) {
    return write_json_document<JsonCodec<T>>(value, layout);
}

// The value as a value tree: the members of every object in ascending byte order of their keys.
template <class T>
Value to_json_value(const T& value) {
    ValueBuilder tree;
    JsonCodec<T>::write(tree, value);
    return std::move(tree).take();
}

}  // namespace ostrel::core::json
