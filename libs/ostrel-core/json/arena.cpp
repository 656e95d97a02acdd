#include "ostrel-core/json/arena.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <new>

#include "ostrel-core/support/thread_object.hpp"

namespace ostrel::core::json::detail {
namespace {

// After the first block, small arenas double up to this size and then stay at it; a large first block
// (a whole text's) is followed by blocks of a quarter of it, so the unused end of the last block is
// small beside what the read holds.
constexpr std::size_t kLargestGrowth = std::size_t{1} << 20;
constexpr std::size_t kSmallestBlock = 256;

std::size_t header_size() {
    constexpr std::size_t align = alignof(std::max_align_t);
    return (sizeof(Arena) + align - 1) / align * align;
}

// The blocks of finished reads, kept on the thread that let them go for its next reads, up to
// kSpareBytes in all. Without them each read of a large text takes its blocks from the system afresh,
// and the system faults every page of them in again, once the heap has handed them back. A kept
// block serves a request of at least half its size, so a small read never holds a large block.
constexpr std::size_t kSpareBytes = std::size_t{8} << 20;
constexpr std::size_t kSpareCount = 8;

class SpareBlocks {
public:
    SpareBlocks() = default;
    SpareBlocks(const SpareBlocks&) = delete;
    SpareBlocks& operator=(const SpareBlocks&) = delete;
    ~SpareBlocks() {
        drop();
        gone() = true;
    }

    static SpareBlocks* of_this_thread() {
        if (gone()) return nullptr;
        return &this_thread_object<SpareBlocks>();
    }

    // Memory for at least `bytes`; `bytes` becomes what it holds.
    void* take(std::size_t& bytes) {
        std::size_t best = count_;
        for (std::size_t i = 0; i < count_; ++i)
            if (blocks_[i].bytes >= bytes && blocks_[i].bytes / 2 <= bytes &&
                (best == count_ || blocks_[i].bytes < blocks_[best].bytes))
                best = i;
        if (best == count_) return ::operator new(bytes);
        const Kept kept = blocks_[best];
        blocks_[best] = blocks_[--count_];
        held_ -= kept.bytes;
        bytes = kept.bytes;
        return kept.memory;
    }

    void give(void* memory, std::size_t bytes) noexcept {
        if (count_ == kSpareCount || bytes > kSpareBytes - held_) {
            ::operator delete(memory);
            return;
        }
        blocks_[count_++] = {memory, bytes};
        held_ += bytes;
    }

    void drop() noexcept {
        for (std::size_t i = 0; i < count_; ++i) ::operator delete(blocks_[i].memory);
        count_ = 0;
        held_ = 0;
    }

private:
    struct Kept {
        void* memory;
        std::size_t bytes;
    };
    // Set once this thread's spares are destroyed; an arena let go after that frees its blocks.
    static bool& gone() {
        thread_local bool flag = false;
        return flag;
    }

    Kept blocks_[kSpareCount] = {};
    std::size_t count_ = 0;
    std::size_t held_ = 0;
};

void* take_block(std::size_t& bytes) {
    if (SpareBlocks* spares = SpareBlocks::of_this_thread()) return spares->take(bytes);
    return ::operator new(bytes);
}

void give_block(void* memory, std::size_t bytes) noexcept {
    if (SpareBlocks* spares = SpareBlocks::of_this_thread())
        spares->give(memory, bytes);
    else
        ::operator delete(memory);
}

}  // namespace

Arena* Arena::make(std::size_t first_block) {
    std::size_t bytes = header_size() + std::max(first_block, kSmallestBlock);
    void* memory = take_block(bytes);
    return new (memory) Arena(bytes - header_size());
}

void Arena::drop_spare_blocks() noexcept {
    if (SpareBlocks* spares = SpareBlocks::of_this_thread()) spares->drop();
}

Arena::Arena(std::size_t first_block)
    : first_{nullptr, reinterpret_cast<char*>(this) + header_size(),
             reinterpret_cast<char*>(this) + header_size() + first_block},
      cursor_(first_.begin),
      next_block_(first_block < kLargestGrowth ? first_block * 2
                                               : std::max(kLargestGrowth, first_block / 4)) {}

void* Arena::allocate_in_new_block(std::size_t bytes, std::size_t align) {
    std::size_t size = sizeof(Block) + std::max(next_block_, bytes + align);
    if (next_block_ < kLargestGrowth) next_block_ = std::min(next_block_ * 2, kLargestGrowth);
    // The block's bookkeeping sits at its start, the space after it.
    char* memory = static_cast<char*>(take_block(size));
    Block* block = new (memory) Block{last_, memory + sizeof(Block), memory + size};
    last_ = block;
    cursor_ = block->begin;
    return allocate(bytes, align);
}

bool Arena::owns(const void* p) const noexcept {
    const auto* c = static_cast<const char*>(p);
    for (const Block* b = last_; b; b = b->previous)
        if (std::less_equal<>{}(b->begin, c) && std::less<>{}(c, b->end)) return true;
    return false;
}

void Arena::destroy() noexcept {
    for (Block* b = last_; b != &first_;) {
        Block* previous = b->previous;
        const auto bytes = static_cast<std::size_t>(b->end - reinterpret_cast<char*>(b));
        b->~Block();
        give_block(b, bytes);
        b = previous;
    }
    const auto bytes = static_cast<std::size_t>(first_.end - reinterpret_cast<char*>(this));
    this->~Arena();
    give_block(this, bytes);
}

}  // namespace ostrel::core::json::detail
