#include "ostrel-core/json/text_reader.hpp"

namespace ostrel::core::json {

TextReader::TextReader(std::string_view text, int depth_budget)
    : text_(text), begin_(text.data()), cursor_(text.data()), end_(text.data() + text.size()), depth_left_(depth_budget) {}

bool TextReader::borrows(std::string_view view) const {
    return view.data() >= begin_ && view.data() + view.size() <= end_;
}
void TextReader::skip_white_space() {}
std::optional<char> TextReader::peek_byte() { return std::nullopt; }
Peek TextReader::peek() { return Peek::End; }
JsonResult<void> TextReader::read_null(std::string_view) { return read_error("not yet"); }
JsonResult<bool> TextReader::take_null() { return read_error("not yet"); }
JsonResult<bool> TextReader::read_bool(std::string_view) { return read_error("not yet"); }
JsonResult<Number> TextReader::read_number(std::string_view) { return read_error("not yet"); }
JsonResult<std::string_view> TextReader::read_string(std::string&, std::string_view) { return read_error("not yet"); }
JsonResult<std::string> TextReader::read_owned_string(std::string_view) { return read_error("not yet"); }
JsonReadError TextReader::invalid_type_here(std::string_view) { return {"not yet"}; }
JsonResult<Unexpected> TextReader::read_unexpected(std::string&) { return read_error("not yet"); }
JsonResult<void> TextReader::begin_object(std::string_view) { return read_error("not yet"); }
JsonResult<std::optional<std::string_view>> TextReader::next_key(std::string&) { return read_error("not yet"); }
JsonResult<void> TextReader::read_colon() { return read_error("not yet"); }
JsonResult<void> TextReader::end_object() { return read_error("not yet"); }
JsonResult<void> TextReader::begin_array(std::string_view) { return read_error("not yet"); }
JsonResult<bool> TextReader::next_element() { return read_error("not yet"); }
JsonResult<void> TextReader::end_array() { return read_error("not yet"); }
JsonResult<void> TextReader::skip_value() { return read_error("not yet"); }
JsonResult<void> TextReader::end_document() { return read_error("not yet"); }
JsonResult<void> TextReader::enter_nesting() { return read_error("not yet"); }
Position TextReader::consumed_position() const { return {}; }
Position TextReader::next_position() const { return {}; }
JsonReadError TextReader::error_at_consumed(std::string message) const { return {std::move(message)}; }
JsonReadError TextReader::error_at_next(std::string message) const { return {std::move(message)}; }

}  // namespace ostrel::core::json
