#pragma once
// Finding a command by its name, on the main thread for every call a page makes (a dragged bar sends
// one per animation frame): a branch on the length, then a binary search of the few names of that
// length by whole byte compares. No allocation, no hashing, no walk over every name. The match is
// exact and case-sensitive: no trimming, folding, prefixes or aliases.
#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "commands/command_table.hpp"

namespace ostrel::desktop::commands {

// `about` is the shortest name, `save_pad_control_appearance` the longest: no other length matches.
inline constexpr std::size_t kShortestCommandName = 5;
inline constexpr std::size_t kLongestCommandName = 27;

// A feature's rows, as the registry lists them.
struct CommandFamily {
    std::string_view name;
    std::span<const CommandRow> (*rows)();
};

class CommandIndex {
public:
    // Room for every command of the program, and a few a test adds.
    static constexpr std::size_t kCapacity = 160;

    // Refuses (saying why) a name outside 5 to 27 bytes, a name given twice, or more rows than fit.
    static std::expected<CommandIndex, std::string> build(std::span<const CommandFamily> families);

    // The row of exactly this name, or none.
    const CommandRow* find(std::string_view name) const noexcept;

    std::size_t size() const { return size_; }
    // Every row, shortest names first, names of one length in byte order.
    std::span<const CommandRow* const> rows() const { return {rows_.data(), size_}; }

private:
    CommandIndex() = default;

    std::array<const CommandRow*, kCapacity> rows_{};
    // Each row's first eight bytes as one number whose order is the bytes' order, so most steps of
    // the search are one integer compare.
    std::array<std::uint64_t, kCapacity> heads_{};
    // The rows of length n are rows_[start_[n]] up to rows_[start_[n + 1]].
    std::array<std::uint8_t, kLongestCommandName + 2> start_{};
    std::size_t size_ = 0;
};

// The families of the program, as commands/registry.cpp lists them.
std::span<const CommandFamily> program_command_families();
// The index over them, built once; a name given twice stops the program at the first call.
const CommandIndex& program_command_index();

}  // namespace ostrel::desktop::commands
