#pragma once
// Expected results for validation tests.
#include "ostrel-core/validation/validation_error.hpp"

namespace ostrel::core::testing {

inline const ValidationResult kValid{};

[[nodiscard]] inline ValidationResult refused(ValidationError error) {
    return std::unexpected(std::move(error));
}

}  // namespace ostrel::core::testing
