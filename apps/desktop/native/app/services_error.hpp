#pragma once
// Why the system could not answer a question of the platform services about the program itself: a
// variant of the cases whose kind is the variant index. Neither is shown to the person; each carries
// the reason the log keeps.
#include <cstdint>
#include <expected>
#include <iosfwd>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "ostrel-core/support/error_variant.hpp"

namespace ostrel::desktop {

enum class ServicesErrorKind : std::uint8_t {
    NoPageRuntime,     // the runtime the pages need is not installed
    NoResourceFolder,  // the program's resources cannot be found
};

namespace services_error {
struct NoPageRuntime {
    std::string reason;
    bool operator==(const NoPageRuntime&) const = default;
};
struct NoResourceFolder {
    std::string reason;
    bool operator==(const NoResourceFolder&) const = default;
};
}  // namespace services_error

struct ServicesError
    : core::ErrorVariant<ServicesErrorKind, services_error::NoPageRuntime, services_error::NoResourceFolder> {
    using ErrorVariant::ErrorVariant;

    // The case's reason, for the log.
    std::string reason() const {
        return std::visit([](const auto& e) { return e.reason; }, value);
    }

    bool operator==(const ServicesError&) const = default;
};

// "NoResourceFolder(the program's own file cannot be found)": for test output.
void PrintTo(const ServicesError& error, std::ostream* os);

template <class T>
using ServicesResult = std::expected<T, ServicesError>;

}  // namespace ostrel::desktop
