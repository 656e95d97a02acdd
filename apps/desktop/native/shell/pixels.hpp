#pragma once
// Pixel arithmetic on the desktop's 32-bit coordinates: sums are taken in 64 bits and stored back in
// 32, a result beyond the range taking the end it passed.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace ostrel::desktop::shell {

inline std::int32_t saturate_i32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// A length in logical pixels at a monitor's scale: round(value × scale), halves away from zero, kept
// within 0 .. 2^32 − 1 (NaN is 0).
inline std::uint32_t scaled(double value, double scale) {
    const double r = std::round(value * scale);
    if (!(r > 0)) return 0;
    if (r >= static_cast<double>(std::numeric_limits<std::uint32_t>::max()))
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(r);
}

}  // namespace ostrel::desktop::shell
