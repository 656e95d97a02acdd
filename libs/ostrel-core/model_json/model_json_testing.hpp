#pragma once
// Helpers for the tests of the model's readers: one table row per text, read by a given road.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "ostrel-core/json/reader_testing.hpp"

namespace ostrel::core::json::testing {

inline constexpr Road kText = Road::Text;
inline constexpr Road kBuffered = Road::Buffered;
inline constexpr Road kValue = Road::Value;

using Outcome = std::string (*)(Road, std::string_view);

// "ok", or the error as displayed, reading `text` as a T by `road`.
template <class T>
std::string outcome(Road road, std::string_view text) {
    return outcome_by<JsonCodec<T>>(road, text);
}

struct Case {
    Outcome read;
    Road road;
    std::string text;
    std::string expected;
};

inline void expect_outcomes(std::initializer_list<Case> cases) {
    for (const auto& c : cases)
        EXPECT_EQ(c.read(c.road, c.text), c.expected) << road_name(c.road) << ": " << c.text;
}

// The value read from `text` by `road`, which must read.
template <class T>
T read_ok(Road road, std::string_view text) {
    auto read = read_by<JsonCodec<T>>(road, text);
    EXPECT_TRUE(read.has_value()) << road_name(road) << ": " << text << ": "
                                  << (read ? "" : read.error().display());
    return read ? std::move(*read) : T{};
}

}  // namespace ostrel::core::json::testing
