#include "ostrel-core/json/value.hpp"

#include "ostrel-core/json/text_reader.hpp"

namespace ostrel::core::json {

Value Value::of_object(Object members) { return Value(Storage(std::in_place_index<5>, std::move(members))); }
const Value* Value::find(std::string_view) const { return nullptr; }
Value* Value::find(std::string_view) { return nullptr; }
void Value::insert(std::string, Value) {}
Unexpected Value::unexpected() const { return {}; }
JsonResult<Value> parse_json_value(std::string_view) { return read_error("not yet"); }
JsonResult<Value> read_json_value(TextReader&) { return read_error("not yet"); }

}  // namespace ostrel::core::json
