#pragma once
// Reading a command's arguments from the parsed argument object, and settings values from their text.
//
// Each argument is read from its own member of the object, in the order the command declares them:
//     auto skill = read_argument<JsonCodec<Skill>>(args, "save_skill", "skill");
//     if (!skill) return refuse(skill.error().display());
// A member that cannot be read, or a required one that is absent, refuses the whole call with
// "invalid args `KEY` for command `NAME`: " and the reason; that text goes to the page as it is.
#include <cstdint>
#include <expected>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "ostrel-core/json/codec.hpp"
#include "ostrel-core/json/document.hpp"
#include "ostrel-core/support/error_variant.hpp"

namespace ostrel::core::json {

enum class ArgumentErrorKind : std::uint8_t {
    Unreadable,  // the member is there but cannot be read as the command's argument
    Missing,     // a required member is absent
};

namespace argument_error {
struct Unreadable {
    std::string command;
    std::string key;
    std::string reason;  // the reader's own text
    bool operator==(const Unreadable&) const = default;
};
struct Missing {
    std::string command;
    std::string key;
    bool operator==(const Missing&) const = default;
};
}  // namespace argument_error

// A refused call: a variant of the cases whose kind is the variant index; every case's text is the
// one refusal template of args.cpp, with the case's reason.
struct ArgumentError : ErrorVariant<ArgumentErrorKind, argument_error::Unreadable, argument_error::Missing> {
    using ErrorVariant::ErrorVariant;

    // "invalid args `KEY` for command `NAME`: REASON", the page's text.
    std::string display() const;
};

// "Missing(invalid args …)": for test output.
void PrintTo(const ArgumentError& error, std::ostream* os);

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
