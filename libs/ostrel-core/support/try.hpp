#pragma once
// Early return for std::expected results, so a function of several fallible steps reads top to bottom.
//
//     OSTREL_TRY(name, stmt.text_column(0));        // declares `name`, or returns the error
//     OSTREL_TRY_VOID(stmt.run());                  // returns the error, if any
//     use(OSTREL_TRY_EXPR(stmt.text_column(0)));    // the value itself, or returns the error
//
// The enclosing function returns a std::expected whose error type can be built from the step's.
// `name` refers to the value inside the step's result rather than a moved copy of it, so taking a
// step costs no move; `return name;` and `std::move(name)` still move it out.
//
// Where the step's error is another layer's, the mapping forms turn it into the function's own first:
//
//     OSTREL_TRY_MAP(rows, to_ui_error, storage::list_skills(db));
//     OSTREL_TRY_MAP_VOID(to_ui_error, storage::save_setting(db, key, text));
//     use(OSTREL_TRY_MAP_EXPR(to_ui_error, storage::list_skills(db)));
//
// The map is anything std::invoke can call with the step's error (a function, a lambda, a member
// function pointer); the step comes last, so it may hold commas of its own.
#include <expected>
#include <functional>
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

#define OSTREL_TRY_MAP(name, map, ...)                                                                \
    auto name##_result_ = (__VA_ARGS__);                                                              \
    if (!name##_result_) return std::unexpected(std::invoke(map, std::move(name##_result_).error())); \
    [[maybe_unused]] auto&& name = *std::move(name##_result_)

#define OSTREL_TRY_MAP_VOID(map, ...)                                                 \
    do {                                                                              \
        if (auto try_result_ = (__VA_ARGS__); !try_result_)                           \
            return std::unexpected(std::invoke(map, std::move(try_result_).error())); \
    } while (false)

// The expression forms are statement expressions, which GCC and Clang both take; `__extension__`
// keeps -Wpedantic quiet about them. The value is moved out of the step's result.
#define OSTREL_TRY_EXPR(...)                                                  \
    __extension__({                                                           \
        auto try_expr_ = (__VA_ARGS__);                                       \
        if (!try_expr_) return std::unexpected(std::move(try_expr_).error()); \
        *std::move(try_expr_);                                                \
    })

#define OSTREL_TRY_MAP_EXPR(map, ...)                                                           \
    __extension__({                                                                             \
        auto try_expr_ = (__VA_ARGS__);                                                         \
        if (!try_expr_) return std::unexpected(std::invoke(map, std::move(try_expr_).error())); \
        *std::move(try_expr_);                                                                  \
    })
