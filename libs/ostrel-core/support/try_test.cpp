/*
 * Runs the TRY macros in small functions whose steps succeed or fail on request. Each step fails
 * with its own code, so the error that comes back tells which step ended the function.
 */
#include "ostrel-core/support/try.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct LowError {
    int code;
};
struct HighError {
    std::string text;
};
// The map handed to the TRY_MAP forms: code 7 becomes the text "low 7".
HighError lift(LowError error) { return {"low " + std::to_string(error.code)}; }

std::expected<int, LowError> number(bool ok) {
    if (!ok) return std::unexpected(LowError{7});
    return 41;
}
std::expected<void, LowError> step(bool ok) {
    if (!ok) return std::unexpected(LowError{8});
    return {};
}
std::expected<std::unique_ptr<int>, LowError> owned(bool ok) {
    if (!ok) return std::unexpected(LowError{9});
    return std::make_unique<int>(5);
}

// Success gives 41 + 1 = 42; a failing number returns 7 before step is called.
std::expected<int, LowError> plain(bool a, bool b) {
    OSTREL_TRY(n, number(a));
    OSTREL_TRY_VOID(step(b));
    return n + 1;
}

// The box is taken first, so error 9 would win if both steps failed; success gives 41 + 5 = 46.
std::expected<int, LowError> by_expression(bool a, bool b) {
    // A move-only value comes out of the expression form, and a step's commas need no brackets.
    auto box = OSTREL_TRY_EXPR(owned(b));
    return OSTREL_TRY_EXPR(number(a)) + *box;
}

// A HighError cannot be built from a LowError, so each step names its map. The third uses a lambda
// with a different text, which shows that its own map ran.
std::expected<int, HighError> mapped(bool a, bool b, bool c) {
    OSTREL_TRY_MAP(n, lift, number(a));
    OSTREL_TRY_MAP_VOID(lift, step(b));
    auto box = OSTREL_TRY_MAP_EXPR([](LowError e) { return HighError{"lambda " + std::to_string(e.code)}; },
                                   owned(c));
    return n + *box;
}

TEST(Try, ReturnsTheFirstFailingStepsError) {
    EXPECT_EQ(plain(true, true).value(), 42);
    EXPECT_EQ(plain(false, true).error().code, 7);
    EXPECT_EQ(plain(true, false).error().code, 8);

    EXPECT_EQ(by_expression(true, true).value(), 46);
    EXPECT_EQ(by_expression(true, false).error().code, 9);
    EXPECT_EQ(by_expression(false, true).error().code, 7);
}

TEST(Try, MappingFormsTurnTheStepsErrorIntoTheFunctions) {
    EXPECT_EQ(mapped(true, true, true).value(), 46);
    EXPECT_EQ(mapped(false, true, true).error().text, "low 7");
    EXPECT_EQ(mapped(true, false, true).error().text, "low 8");
    EXPECT_EQ(mapped(true, true, false).error().text, "lambda 9");
}

}  // namespace
