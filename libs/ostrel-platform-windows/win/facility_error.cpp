/*
 * Turns a facility's failure into text by visiting its variant: the plain message for logs, and
 * for tests the same message wrapped in the name of its kind.
 */
#include "ostrel-platform-windows/win/facility_error.hpp"

#include <fmt/format.h>

#include <array>
#include <ostream>
#include <string_view>

#include "ostrel-core/support/overloaded.hpp"

namespace ostrel::platform::win {
namespace {

// Indexed by the variant's index, so the names must keep the order of its alternatives. The array
// takes its size from the variant: an alternative added without a name here would print as an
// empty one.
constexpr std::array<std::string_view, std::variant_size_v<FacilityError::Variant>> kKindNames{"CallFailed",
                                                                                               "Refused"};

}  // namespace

std::string FacilityError::message() const {
    return std::visit(core::Overloaded{
                          [](const facility_error::CallFailed& e) {
                              return fmt::format("{} failed (error {})", e.call, e.error);
                          },
                          [](const facility_error::Refused& e) { return e.text; },
                      },
                      value);
}

void PrintTo(const FacilityError& error, std::ostream* os) {
    *os << kKindNames[error.value.index()] << "(" << error.message() << ")";
}

}  // namespace ostrel::platform::win
