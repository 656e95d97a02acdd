/*
 * Gathers the families' rows into one array of pointers, refuses unusable or repeated names, then
 * sorts by length and bytes. The packed heads and the table of length ranges are both derived from
 * the sorted array, so they must be filled after the sort, and a lookup packs its name with the
 * same function before searching one range. The index keeps the rows' addresses, so the rows must
 * outlive it. The program's own index is built on first use and shared afterwards.
 */
#include "commands/command_index.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ostrel::desktop::commands {
namespace {

constexpr std::size_t kHeadBytes = sizeof(std::uint64_t);

// The first eight bytes (zeros past the end of a shorter name), most significant first.
std::uint64_t head_of(std::string_view name) {
    std::uint64_t head = 0;
    // The cast stops a byte of 0x80 or more from being sign-extended over the bytes already
    // packed. `about` gives 0x61626F7574000000.
    for (std::size_t i = 0; i < kHeadBytes; ++i)
        head = (head << 8) | (i < name.size() ? static_cast<unsigned char>(name[i]) : 0u);
    return head;
}

// Length comes first so that names of one length are neighbours; the bytes then compare as
// unsigned, the order the heads and memcmp also follow.
bool name_before(const CommandRow* a, const CommandRow* b) {
    if (a->name.size() != b->name.size()) return a->name.size() < b->name.size();
    return a->name < b->name;
}

}  // namespace

std::expected<CommandIndex, std::string> CommandIndex::build(std::span<const CommandFamily> families) {
    CommandIndex index;
    std::array<std::string_view, kCapacity> family_of{};
    for (const CommandFamily& family : families) {
        for (const CommandRow& row : family.rows()) {
            if (row.name.size() < kShortestCommandName || row.name.size() > kLongestCommandName)
                return std::unexpected(
                    fmt::format("command {} of {}: a name is 5 to 27 bytes long", row.name, family.name));
            if (index.size_ == kCapacity)
                return std::unexpected(fmt::format("more than {} commands", kCapacity));
            family_of[index.size_] = family.name;
            index.rows_[index.size_++] = &row;
        }
    }
    // Must run before the sort: family_of follows the order in which rows arrived.
    for (std::size_t i = 0; i < index.size_; ++i)
        for (std::size_t j = i + 1; j < index.size_; ++j)
            if (index.rows_[i]->name == index.rows_[j]->name)
                return std::unexpected(fmt::format("command {} is in both {} and {}", index.rows_[i]->name,
                                                   family_of[i], family_of[j]));

    std::sort(index.rows_.begin(), index.rows_.begin() + index.size_, name_before);
    for (std::size_t i = 0; i < index.size_; ++i) index.heads_[i] = head_of(index.rows_[i]->name);
    std::size_t at = 0;
    // Runs one past the longest length, so start_[28] closes the range of 27-byte names. With only
    // `about` and `get_theme`, start_ holds 0 through index 5, 1 from 6 to 9 and 2 from 10 on.
    for (std::size_t length = 0; length <= kLongestCommandName + 1; ++length) {
        index.start_[length] = static_cast<std::uint8_t>(at);
        while (at < index.size_ && index.rows_[at]->name.size() == length) ++at;
    }
    return index;
}

const CommandRow* CommandIndex::find(std::string_view name) const noexcept {
    const std::size_t length = name.size();
    // Also keeps start_[length + 1] inside the array.
    if (length < kShortestCommandName || length > kLongestCommandName) return nullptr;
    const std::uint64_t head = head_of(name);
    std::size_t low = start_[length];
    std::size_t high = start_[length + 1];
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        int order = head < heads_[middle] ? -1 : head > heads_[middle] ? 1 : 0;
        // A name of eight bytes or fewer is its head; a longer one's rest decides between equal heads.
        if (order == 0 && length > kHeadBytes)
            order = std::memcmp(name.data() + kHeadBytes, rows_[middle]->name.data() + kHeadBytes,
                                length - kHeadBytes);
        if (order == 0) return rows_[middle];
        if (order < 0)
            high = middle;
        else
            low = middle + 1;
    }
    return nullptr;
}

const CommandIndex& program_command_index() {
    static const CommandIndex index = [] {
        auto built = CommandIndex::build(program_command_families());
        if (!built) {
            std::fprintf(stderr, "%s\n", built.error().c_str());
            std::abort();
        }
        return std::move(*built);
    }();
    return index;
}

}  // namespace ostrel::desktop::commands
