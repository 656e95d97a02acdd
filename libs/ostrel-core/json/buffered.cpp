#include "ostrel-core/json/buffered.hpp"

#include "ostrel-core/json/text_reader.hpp"
#include "ostrel-core/json/value.hpp"

namespace ostrel::core::json {

BufferedValue BufferedValue::of_number(const Number& n) {
    switch (n.kind()) {
        case Number::Kind::Unsigned: return of_unsigned(n.as_unsigned());
        case Number::Kind::Signed: return of_signed(n.as_signed());
        case Number::Kind::Float: break;
    }
    return of_float(n.as_float());
}
BufferedValue BufferedValue::of_sequence(Sequence v) { return BufferedValue(Storage(std::in_place_index<7>, std::move(v))); }
BufferedValue BufferedValue::of_map(Map v) { return BufferedValue(Storage(std::in_place_index<8>, std::move(v))); }
BufferedValue::Kind BufferedValue::kind() const { return Kind::Null; }
Number BufferedValue::as_number() const { return {}; }
std::string_view BufferedValue::as_string() const { return {}; }
std::string BufferedValue::take_string() { return {}; }
Unexpected BufferedValue::unexpected() const { return {}; }
bool operator==(const BufferedValue& a, const BufferedValue& b) { return a.storage_ == b.storage_; }
JsonResult<BufferedValue> buffer_any_json_value(TextReader&) { return read_error("not yet"); }
JsonResult<BufferedValue> buffer_json_object(TextReader&) { return read_error("not yet"); }
JsonResult<BufferedValue> buffer_json_array(TextReader&) { return read_error("not yet"); }
BufferedValue buffer_parsed_json_value(const Value&) { return {}; }

}  // namespace ostrel::core::json
