#pragma once
// The elements or members of the open arrays and objects of one read, gathered on one stack: each
// closed one is moved out into a vector of its exact size, so a read keeps no spare room. The stack's storage
// is kept per thread from one read to the next (a read inside another takes a fresh one), so reads of a
// familiar size grow no stack at all.
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

#include "ostrel-core/support/thread_object.hpp"

namespace ostrel::core::json::detail {

template <class T>
class GatherStack {
public:
    GatherStack() {
        Spare& spare = thread_spare();
        if (!spare.lent) {
            spare.lent = true;
            lent_ = true;
            items_ = std::move(spare.items);
        }
    }
    ~GatherStack() {
        if (!lent_) return;
        Spare& spare = thread_spare();
        items_.clear();
        // A stack grown by one very large document is let go rather than kept for good.
        if (items_.capacity() <= kKeptCapacity) spare.items = std::move(items_);
        spare.lent = false;
    }
    GatherStack(const GatherStack&) = delete;
    GatherStack& operator=(const GatherStack&) = delete;

    // Where the array or object opened now begins.
    std::size_t mark() const { return items_.size(); }
    template <class... Args>
    void push(Args&&... args) {
        items_.emplace_back(std::forward<Args>(args)...);
    }
    // Everything pushed since `mark`, in a vector of its own made with `allocator`.
    template <class Allocator>
    std::vector<T, Allocator> take_from(std::size_t mark, const Allocator& allocator) {
        const auto first = items_.begin() + static_cast<std::ptrdiff_t>(mark);
        std::vector<T, Allocator> taken(std::make_move_iterator(first), std::make_move_iterator(items_.end()),
                                        allocator);
        items_.erase(first, items_.end());
        return taken;
    }

    // The item pushed `i`-th since `mark`, for a caller that moves the items out itself.
    T& at(std::size_t mark, std::size_t i) { return items_[mark + i]; }
    // Drops everything pushed since `mark`.
    void drop_from(std::size_t mark) {
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(mark), items_.end());
    }

private:
    struct Spare {
        std::vector<T> items;
        bool lent = false;
    };
    static Spare& thread_spare() { return this_thread_object<Spare>(); }
    static constexpr std::size_t kKeptCapacity = 4096;

    std::vector<T> items_;
    bool lent_ = false;
};

}  // namespace ostrel::core::json::detail
