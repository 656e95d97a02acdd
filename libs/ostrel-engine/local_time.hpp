#pragma once
// The local calendar time the platform reports, to the minute.
#include <cstdint>

#include "ostrel-core/support/clock.hpp"

namespace ostrel::engine {

struct LocalTime {
    std::uint16_t year = 0;
    std::uint16_t month = 0;        // 1 to 12
    std::uint16_t day = 0;          // 1 to 31
    std::uint16_t day_of_week = 0;  // 0 = Sunday
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    bool operator==(const LocalTime&) const = default;
};

// The local time of an instant in whole seconds since the Unix epoch, in the process's time zone.
LocalTime local_time_at(std::int64_t unix_seconds);

// The local time now, by the given clock.
LocalTime local_now(const core::Clock& clock = core::system_clock());

}  // namespace ostrel::engine
