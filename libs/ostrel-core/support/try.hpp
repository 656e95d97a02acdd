#pragma once
// Early return for std::expected results, so a function of several fallible steps reads top to bottom.
//
//     OSTREL_TRY(name, stmt.text_column(0));   // declares `name`, or returns the error
//     OSTREL_TRY_VOID(stmt.run());             // returns the error, if any
//
// The enclosing function returns a std::expected whose error type can be built from the step's.
// `name` refers to the value inside the step's result rather than a moved copy of it, so taking a
// step costs no move; `return name;` and `std::move(name)` still move it out.
#include <expected>
#include <utility>

#define OSTREL_TRY(name, ...)                                                       \
    auto name##_result_ = (__VA_ARGS__);                                            \
    if (!name##_result_) return std::unexpected(std::move(name##_result_).error()); \
    [[maybe_unused]] auto&& name = *std::move(name##_result_)

#define OSTREL_TRY_VOID(...)                                        \
    do {                                                            \
        if (auto try_result_ = (__VA_ARGS__); !try_result_)         \
            return std::unexpected(std::move(try_result_).error()); \
    } while (false)
