/*
 * Checks errors built on ErrorVariant with two small cases. What they may be constructed from is
 * settled at compile time; the test then covers kind, case lookup, equality and copying at run
 * time.
 */
#include "ostrel-core/support/error_variant.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ostrel::core {
namespace {

// The enumerators keep the order of the cases given to ErrorVariant below, since kind() casts the
// variant index: Burnt is 0, Missing is 1.
enum class PieKind { Burnt, Missing };
namespace pie {
struct Burnt {
    int minutes = 0;
    bool operator==(const Burnt&) const = default;
};
struct Missing {
    bool operator==(const Missing&) const = default;
};
}  // namespace pie

struct PieError : ErrorVariant<PieKind, pie::Burnt, pie::Missing> {
    using ErrorVariant::ErrorVariant;
};
// Has the same ErrorVariant base as PieError, which is what the constructor's is_base_of check
// turns away.
struct OtherError : ErrorVariant<PieKind, pie::Burnt, pie::Missing> {
    using ErrorVariant::ErrorVariant;
};

// An error is made from its cases, and never from an error of another type with the same cases.
static_assert(std::is_convertible_v<pie::Missing, PieError>);
static_assert(!std::is_constructible_v<PieError, OtherError>);
static_assert(!std::is_constructible_v<PieError, std::string>);

TEST(ErrorVariant, KindIsTheIndexOfTheCase) {
    const PieError burnt = pie::Burnt{12};
    const PieError missing = pie::Missing{};
    EXPECT_EQ(burnt.kind(), PieKind::Burnt);
    EXPECT_EQ(missing.kind(), PieKind::Missing);
    EXPECT_TRUE(burnt.is<pie::Burnt>());
    EXPECT_FALSE(burnt.is<pie::Missing>());
    EXPECT_EQ(std::get<pie::Burnt>(burnt.value).minutes, 12);

    EXPECT_EQ(burnt, PieError(pie::Burnt{12}));
    EXPECT_NE(burnt, PieError(pie::Burnt{13}));
    EXPECT_NE(burnt, missing);
    const PieError copied = burnt;
    EXPECT_EQ(copied, burnt);
}

}  // namespace
}  // namespace ostrel::core
