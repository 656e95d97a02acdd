#pragma once
// A state the code rules out (a variant index outside its table, a switch over every enumerator left
// without a return). Reaching one is a defect, never an input's fault, so the program stops there with
// the reason and the place rather than answer with an empty error.
//
//     default: OSTREL_UNREACHABLE("a kind outside its enumeration");
#include <cstddef>
#include <source_location>
#include <utility>

namespace ostrel::core {

[[noreturn]] void unreachable(const char* why, std::source_location where = std::source_location::current());

// Calls fn(std::integral_constant<std::size_t, I>{}) for the runtime index i < N and gives its result:
// the step from a tag or field index found at run time to the table entry the compiler knows.
template <std::size_t N, class Fn>
constexpr decltype(auto) with_index(std::size_t i, Fn&& fn);

namespace detail {
template <std::size_t I, std::size_t N, class Fn>
constexpr decltype(auto) with_index_from(std::size_t i, Fn& fn) {
    if constexpr (I + 1 < N) {
        if (i != I) return with_index_from<I + 1, N>(i, fn);
    } else if (i != I) {
        unreachable("an index outside its table");
    }
    return fn(std::integral_constant<std::size_t, I>{});
}
}  // namespace detail

template <std::size_t N, class Fn>
constexpr decltype(auto) with_index(std::size_t i, Fn&& fn) {
    static_assert(N > 0, "an empty table has no index to call with");
    return detail::with_index_from<0, N>(i, fn);
}

}  // namespace ostrel::core

#define OSTREL_UNREACHABLE(why) ::ostrel::core::unreachable(why)
