#include "ostrel-core/json/args.hpp"

#include <fmt/format.h>

namespace ostrel::core::json {

ArgumentError argument_refusal(std::string_view command, std::string_view key, std::string_view reason) {
    return {fmt::format("invalid args `{}` for command `{}`: {}", key, command, reason)};
}

ArgumentError missing_argument(std::string_view command, std::string_view key) {
    return argument_refusal(command, key, fmt::format("command {} missing required key {}", command, key));
}

namespace detail {
Value* find_argument(Value& arguments, std::string_view key) {
    // The shell always hands an object; anything else holds no argument at all.
    if (arguments.kind() != Value::Kind::Object) return nullptr;
    return arguments.find(key);
}
}  // namespace detail

}  // namespace ostrel::core::json
