/*
 * Converts with localtime_r, which fills the caller's own tm instead of a buffer shared between
 * threads.
 */
#include "ostrel-core/support/local_calendar.hpp"

namespace ostrel::core {

std::optional<std::tm> local_calendar_time(std::int64_t unix_seconds) {
    const std::time_t t = static_cast<std::time_t>(unix_seconds);
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) return std::nullopt;
    return tm;
}

}  // namespace ostrel::core
