#pragma once
// The broken-down local time of an instant, in the process's time zone: the one place that asks the
// system for it.
#include <cstdint>
#include <ctime>
#include <optional>

namespace ostrel::core {

// Nothing when the system cannot place the instant (out of its range).
std::optional<std::tm> local_calendar_time(std::int64_t unix_seconds);

}  // namespace ostrel::core
