#pragma once
// The one shape of the libraries' errors: a variant of the cases in their declaration order, whose
// kind is the variant index. An error type derives from it, inherits its constructor and adds its
// texts:
//
//     struct ArgumentError : core::ErrorVariant<ArgumentErrorKind, argument_error::Unreadable,
//                                               argument_error::Missing> {
//         using ErrorVariant::ErrorVariant;
//         std::string display() const;
//     };
#include <type_traits>
#include <utility>
#include <variant>

namespace ostrel::core {

template <class Kind, class... Cases>
requires std::is_enum_v<Kind>
struct ErrorVariant {
    using Variant = std::variant<Cases...>;
    Variant value;

    // Made from any case (or what makes one), never from an error of another type.
    template <class T>
    requires(!std::is_base_of_v<ErrorVariant, std::remove_cvref_t<T>> &&
             std::is_constructible_v<Variant, T&&>) ErrorVariant(T&& alternative)
        : value(std::forward<T>(alternative)) {}

    Kind kind() const { return static_cast<Kind>(value.index()); }
    template <class T>
    bool is() const {
        return std::holds_alternative<T>(value);
    }

    bool operator==(const ErrorVariant&) const = default;
};

}  // namespace ostrel::core
