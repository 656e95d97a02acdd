#pragma once
// Reading a command's arguments from the parsed argument object, and settings values from their text.
//
// Each argument is read from its own member of the object, in the order the command declares them:
//     auto skill = read_argument<JsonCodec<Skill>>(args, "save_skill", "skill");
//     if (!skill) return refuse(skill.error().message);
// A member that cannot be read, or a required one that is absent, refuses the whole call with
// "invalid args `KEY` for command `NAME`: " and the reason; that text goes to the page as it is.
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ostrel-core/json/codec.hpp"
#include "ostrel-core/json/document.hpp"

namespace ostrel::core::json {

struct ArgumentError {
    std::string message;
    friend bool operator==(const ArgumentError&, const ArgumentError&) = default;
};

template <class T>
using ArgumentResult = std::expected<T, ArgumentError>;

// "invalid args `KEY` for command `NAME`: REASON".
ArgumentError argument_refusal(std::string_view command, std::string_view key, std::string_view reason);
// The reason of a required argument left out: "command NAME missing required key KEY".
ArgumentError missing_argument(std::string_view command, std::string_view key);

namespace detail {
Value* find_argument(Value& arguments, std::string_view key);
}

// A required argument: absent refuses the call; present is read by the codec (null only where the
// codec takes it). The member's value is moved out of `arguments`.
template <class C>
[[nodiscard]] ArgumentResult<typename C::value_type> read_argument(Value& arguments, std::string_view command,
                                                                   std::string_view key) {
    Value* member = detail::find_argument(arguments, key);
    if (!member) return std::unexpected(missing_argument(command, key));
    auto value = C::from_value(std::move(*member));
    if (!value) return std::unexpected(argument_refusal(command, key, value.error().display()));
    return std::move(*value);
}

// An optional argument: absent or null is none.
template <class C>
[[nodiscard]] ArgumentResult<std::optional<typename C::value_type>> read_optional_argument(
    Value& arguments, std::string_view command, std::string_view key) {
    Value* member = detail::find_argument(arguments, key);
    if (!member || member->is_null()) return std::optional<typename C::value_type>{};
    auto value = C::from_value(std::move(*member));
    if (!value) return std::unexpected(argument_refusal(command, key, value.error().display()));
    return std::optional<typename C::value_type>{std::move(*value)};
}

// A settings value read straight from its stored text, positions included in its errors.
template <class C>
[[nodiscard]] JsonResult<typename C::value_type> read_settings_value(std::string_view text) {
    return read_json_document<C>(text);
}

}  // namespace ostrel::core::json
