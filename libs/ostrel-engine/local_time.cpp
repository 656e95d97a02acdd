/*
 * Converts an instant to local calendar fields through the core library's calendar call, and reads
 * "now" from the clock passed in, so a test can fix the time.
 */
#include "ostrel-engine/local_time.hpp"

#include "ostrel-core/support/local_calendar.hpp"

namespace ostrel::engine {

LocalTime local_time_at(std::int64_t unix_seconds) {
    const auto tm = core::local_calendar_time(unix_seconds);
    // A failed conversion gives all zeros; month 0 and day 0 never occur in a real date.
    if (!tm) return LocalTime{};
    return LocalTime{
        .year = static_cast<std::uint16_t>(tm->tm_year + 1900),
        .month = static_cast<std::uint16_t>(tm->tm_mon + 1),
        .day = static_cast<std::uint16_t>(tm->tm_mday),
        .day_of_week = static_cast<std::uint16_t>(tm->tm_wday),
        .hour = static_cast<std::uint16_t>(tm->tm_hour),
        .minute = static_cast<std::uint16_t>(tm->tm_min),
    };
}

LocalTime local_now(const core::Clock& clock) { return local_time_at(clock.wall_s()); }

}  // namespace ostrel::engine
