#include "ostrel-core/json/args.hpp"

#include <fmt/format.h>

#include <array>
#include <ostream>

#include "ostrel-core/support/overloaded.hpp"

namespace ostrel::core::json {
namespace {

constexpr std::size_t kKinds = std::variant_size_v<ArgumentError::Variant>;

constexpr std::array<std::string_view, kKinds> kKindNames{"Unreadable", "Missing"};

// Every refusal names the key and the command; the reason is the reader's text, or for a missing
// member the one below.
constexpr std::string_view kRefusal = "invalid args `{key}` for command `{command}`: {reason}";
constexpr std::string_view kMissingReason = "command {command} missing required key {key}";

std::string refusal(std::string_view command, std::string_view key, std::string_view reason) {
    return fmt::format(fmt::runtime(kRefusal), fmt::arg("key", key), fmt::arg("command", command),
                       fmt::arg("reason", reason));
}

}  // namespace

std::string ArgumentError::display() const {
    return std::visit(
        Overloaded{
            [](const argument_error::Unreadable& e) { return refusal(e.command, e.key, e.reason); },
            [](const argument_error::Missing& e) {
                return refusal(e.command, e.key,
                               fmt::format(fmt::runtime(kMissingReason), fmt::arg("command", e.command),
                                           fmt::arg("key", e.key)));
            },
        },
        value);
}

void PrintTo(const ArgumentError& error, std::ostream* os) {
    *os << kKindNames[error.value.index()] << "(" << error.display() << ")";
}

ArgumentError argument_refusal(std::string_view command, std::string_view key, std::string_view reason) {
    return argument_error::Unreadable{std::string(command), std::string(key), std::string(reason)};
}

ArgumentError missing_argument(std::string_view command, std::string_view key) {
    return argument_error::Missing{std::string(command), std::string(key)};
}

namespace detail {
Value* find_argument(Value& arguments, std::string_view key) {
    // The shell always hands an object; anything else holds no argument at all.
    if (arguments.kind() != Value::Kind::Object) return nullptr;
    return arguments.find(key);
}
}  // namespace detail

}  // namespace ostrel::core::json
