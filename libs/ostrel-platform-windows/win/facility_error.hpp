#pragma once
// How a facility that fails with a text (the clipboard's text call, toasts, the start-up task) fails:
// a variant of the cases whose kind is the variant index. The platform logic reports it as the
// operation's unexpected failure, with the case's message as the cause in logs.
#include <cstdint>
#include <expected>
#include <iosfwd>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "ostrel-core/support/error_variant.hpp"
#include "ostrel-platform-windows/win/types.hpp"

namespace ostrel::platform::win {

enum class FacilityErrorKind : std::uint8_t {
    CallFailed,  // a Win32 call the facility makes failed with its last error
    Refused,     // the facility failed with Windows' own text for the failure
};

namespace facility_error {
struct CallFailed {
    std::string call;  // "OpenClipboard"
    Win32Error error = 0;
    bool operator==(const CallFailed&) const = default;
};
struct Refused {
    std::string text;  // "Element not found. (0x80070490)": the failure code's text, the code after it
    bool operator==(const Refused&) const = default;
};
}  // namespace facility_error

struct FacilityError
    : core::ErrorVariant<FacilityErrorKind, facility_error::CallFailed, facility_error::Refused> {
    using ErrorVariant::ErrorVariant;

    // "OpenClipboard failed (error 5)", or the refusal's text: for logs.
    std::string message() const;

    bool operator==(const FacilityError&) const = default;
};

// "CallFailed(OpenClipboard failed (error 5))": for test output.
void PrintTo(const FacilityError& error, std::ostream* os);

template <class T>
using FacilityResult = std::expected<T, FacilityError>;

}  // namespace ostrel::platform::win
