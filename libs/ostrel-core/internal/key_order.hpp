#pragma once
// The order of a value tree's objects, shared by the tree and by a buffered value read in the tree's
// order: members in ascending byte order of their keys, and of a repeated key only the last one.
#include <algorithm>
#include <cstddef>
#include <cstdint>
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

// Sorts `members` (a vector) by `key_of(member)`, a std::string_view; of equal keys only the last in
// the given order stays. For members known to be out of order; sort_keeping_last checks first.
template <class Members, class KeyOf>
void sort_out_of_order_keeping_last(Members& members, KeyOf key_of) {
    using Member = typename Members::value_type;
    auto less = [&](const Member& a, const Member& b) { return key_less(key_of(a), key_of(b)); };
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
        while (next != members.end() && key_of(*next) == key_of(*it)) ++next;
        if (out != std::prev(next)) *out = std::move(*std::prev(next));
        ++out;
        it = next;
    }
    members.erase(out, members.end());
}

template <class Members, class KeyOf>
void sort_keeping_last(Members& members, KeyOf key_of) {
    using Member = typename Members::value_type;
    auto out_of_order = [&](const Member& a, const Member& b) { return !key_less(key_of(a), key_of(b)); };
    if (std::adjacent_find(members.begin(), members.end(), out_of_order) == members.end())
        return;  // ascending and unique already: the common case of written texts
    sort_out_of_order_keeping_last(members, key_of);
}

// The order sort_keeping_last would leave `count` members in, as their positions, worked out without
// moving a member: `key_at(i)` is the key of the i-th. False, with `order` untouched, when the members
// are ascending and unique already.
template <class KeyAt>
bool order_keeping_last(std::size_t count, KeyAt key_at, std::vector<std::uint32_t>& order) {
    std::size_t i = 1;
    while (i < count && key_less(key_at(i - 1), key_at(i))) ++i;
    if (i >= count) return false;
    order.resize(count);
    for (std::size_t k = 0; k < count; ++k) order[k] = static_cast<std::uint32_t>(k);
    sort_out_of_order_keeping_last(order, [&](std::uint32_t k) { return key_at(k); });
    return true;
}

}  // namespace ostrel::core::json::detail
