/*
 * Prints a shell error as its kind's name, then its message in parentheses.
 */
#include "shell/shell_types.hpp"

#include <array>
#include <ostream>
#include <string_view>

namespace ostrel::desktop::shell {

void PrintTo(const ShellError& error, std::ostream* os) {
    // Names stand in the order of the variant's alternatives, because index() picks among them.
    constexpr std::array<std::string_view, std::variant_size_v<ShellError::Variant>> kKindNames{"Refused",
                                                                                                "TimedOut"};
    *os << kKindNames[error.value.index()] << "(" << error.message() << ")";
}

}  // namespace ostrel::desktop::shell
