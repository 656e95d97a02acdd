/*
 * Prints a services error as its case name and reason; the name table must follow the order of the
 * variant's cases.
 */
#include "app/services_error.hpp"

#include <array>
#include <ostream>
#include <string_view>

namespace ostrel::desktop {

void PrintTo(const ServicesError& error, std::ostream* os) {
    constexpr std::array<std::string_view, std::variant_size_v<ServicesError::Variant>> kKindNames{
        "NoPageRuntime", "NoResourceFolder"};
    *os << kKindNames[error.value.index()] << "(" << error.reason() << ")";
}

}  // namespace ostrel::desktop
