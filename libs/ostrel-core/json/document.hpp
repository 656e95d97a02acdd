#pragma once
// Reading one whole JSON text as a value of a codec's type: a skill document, a built-in pack, a
// settings value.
#include <string_view>
#include <utility>

#include "ostrel-core/json/codec.hpp"

namespace ostrel::core::json {

// White space around the one value, nothing else after it ("trailing characters" at the first other
// byte; the value read so far is dropped). The reader's own errors carry their position; an error of
// a buffered body that no text reader enclosed (a tagged union as the whole text) has none.
template <class C>
JsonResult<typename C::value_type> read_json_document(std::string_view text) {
    TextReader reader(text);
    auto value = C::from_text(reader);
    if (!value) return value;
    if (auto end = reader.end_document(); !end) return std::unexpected(std::move(end.error()));
    return value;
}

template <class T>
JsonResult<T> read_json_document_as(std::string_view text) {
    return read_json_document<JsonCodec<T>>(text);
}

}  // namespace ostrel::core::json
