#pragma once
// The order of a value tree's objects, shared by the tree and by a buffered value read in the tree's
// order: members in ascending byte order of their keys, and of a repeated key only the last one.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrel::core::json::detail {

// Byte order of two keys. Most keys of an object differ in their first byte, which settles them here
// without a call to memcmp.
inline bool key_less(std::string_view a, std::string_view b) {
    if (!a.empty() && !b.empty() && a.front() != b.front())
        return static_cast<unsigned char>(a.front()) < static_cast<unsigned char>(b.front());
    return a < b;
}

// Sorts `members` (a vector) by `less`, keeping of each run of `same` members only the last in the
// given order. For members known to be out of order; sort_keeping_last checks first.
template <class Members, class Less, class Same>
void sort_out_of_order_keeping_last(Members& members, Less less, Same same) {
    using Member = typename Members::value_type;
    constexpr std::size_t kSmallObject = 16;
    if (members.size() <= kSmallObject) {
        // Insertion sort: stable and without the buffer stable_sort allocates.
        for (std::size_t i = 1; i < members.size(); ++i) {
            std::size_t j = i;
            if (!less(members[j], members[j - 1])) continue;
            Member moving = std::move(members[i]);
            for (; j > 0 && less(moving, members[j - 1]); --j) members[j] = std::move(members[j - 1]);
            members[j] = std::move(moving);
        }
    } else {
        std::stable_sort(members.begin(), members.end(), less);
    }
    // Keep the last of each run of equal keys.
    auto out = members.begin();
    for (auto it = members.begin(); it != members.end();) {
        auto next = std::next(it);
        while (next != members.end() && same(*next, *it)) ++next;
        if (out != std::prev(next)) *out = std::move(*std::prev(next));
        ++out;
        it = next;
    }
    members.erase(out, members.end());
}

// Sorts `members` by `key_of(member)`, a std::string_view; of equal keys only the last stays.
template <class Members, class KeyOf>
void sort_keeping_last(Members& members, KeyOf key_of) {
    using Member = typename Members::value_type;
    auto less = [&](const Member& a, const Member& b) { return key_less(key_of(a), key_of(b)); };
    if (std::adjacent_find(members.begin(), members.end(),
                           [&](const Member& a, const Member& b) { return !less(a, b); }) == members.end())
        return;  // ascending and unique already: the common case of written texts
    sort_out_of_order_keeping_last(members, less,
                                   [&](const Member& a, const Member& b) { return key_of(a) == key_of(b); });
}

// A member's place in the order of its object: its first eight bytes as a number that orders as the
// bytes do (missing bytes as zeros), which settles most comparisons, and its position.
struct KeyRank {
    std::uint64_t prefix;
    std::uint32_t position;
};

inline std::uint64_t key_prefix(std::string_view key) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(key.data());
    const std::size_t n = key.size();
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t word = 0;  // byte i at bits 8i
        if (n >= 8) {
            std::memcpy(&word, bytes, 8);
        } else if (n >= 4) {
            std::uint32_t head, tail;
            std::memcpy(&head, bytes, 4);
            std::memcpy(&tail, bytes + n - 4, 4);
            word = head | std::uint64_t{tail} << (8 * (n - 4));
        } else if (n > 0) {
            word = bytes[0] | std::uint64_t{bytes[n / 2]} << (8 * (n / 2)) |
                   std::uint64_t{bytes[n - 1]} << (8 * (n - 1));
        }
        return std::byteswap(word);
    } else {
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < 8; ++i) word = word << 8 | (i < n ? bytes[i] : 0);
        return word;
    }
}

// The order sort_keeping_last would leave `count` members in, as their positions in `order`, worked
// out without moving a member: `prefix_at(i)` is the key_prefix of the i-th member's key and
// `key_at(i)` the key. False, with `order` untouched, when the members are ascending and unique
// already (the common case of written texts).
template <class PrefixAt, class KeyAt>
bool order_keeping_last(std::size_t count, PrefixAt prefix_at, KeyAt key_at, std::vector<KeyRank>& order) {
    const auto less = [&](const KeyRank& a, const KeyRank& b) {
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        return key_at(a.position) < key_at(b.position);
    };
    std::size_t i = 1;
    while (i < count && less({prefix_at(i - 1), static_cast<std::uint32_t>(i - 1)},
                             {prefix_at(i), static_cast<std::uint32_t>(i)}))
        ++i;
    if (i >= count) return false;
    if (count == 2) {  // two members the wrong way round, or one key twice: the common small case
        const bool same = prefix_at(0) == prefix_at(1) && key_at(0) == key_at(1);
        order.assign({{prefix_at(1), 1}});
        if (!same) order.push_back({prefix_at(0), 0});
        return true;
    }
    order.resize(count);
    for (std::size_t k = 0; k < count; ++k) order[k] = {prefix_at(k), static_cast<std::uint32_t>(k)};
    sort_out_of_order_keeping_last(order, less, [&](const KeyRank& a, const KeyRank& b) {
        return a.prefix == b.prefix && key_at(a.position) == key_at(b.position);
    });
    return true;
}

}  // namespace ostrel::core::json::detail
