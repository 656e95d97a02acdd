#include "ostrel-core/json/arena.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <new>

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

char* aligned(char* p, std::size_t align) {
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    return reinterpret_cast<char*>((at + align - 1) & ~(std::uintptr_t{align} - 1));
}

}  // namespace

Arena* Arena::make(std::size_t first_block) {
    first_block = std::max(first_block, kSmallestBlock);
    void* memory = ::operator new(header_size() + first_block);
    return new (memory) Arena(first_block);
}

Arena::Arena(std::size_t first_block)
    : first_{nullptr, reinterpret_cast<char*>(this) + header_size(),
             reinterpret_cast<char*>(this) + header_size() + first_block},
      cursor_(first_.begin),
      next_block_(first_block < kLargestGrowth ? first_block * 2
                                               : std::max(kLargestGrowth, first_block / 4)) {}

void* Arena::allocate(std::size_t bytes, std::size_t align) {
    char* at = aligned(cursor_, align);
    if (at > last_->end || static_cast<std::size_t>(last_->end - at) < bytes)
        return allocate_in_new_block(bytes, align);
    cursor_ = at + bytes;
    used_ += bytes;
    return at;
}

void* Arena::allocate_in_new_block(std::size_t bytes, std::size_t align) {
    const std::size_t size = std::max(next_block_, bytes + align);
    if (next_block_ < kLargestGrowth) next_block_ = std::min(next_block_ * 2, kLargestGrowth);
    // The block's bookkeeping sits at its start, the space after it.
    char* memory = static_cast<char*>(::operator new(sizeof(Block) + size));
    Block* block = new (memory) Block{last_, memory + sizeof(Block), memory + sizeof(Block) + size};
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
        b->~Block();
        ::operator delete(static_cast<void*>(b));
        b = previous;
    }
    this->~Arena();
    ::operator delete(static_cast<void*>(this));
}

}  // namespace ostrel::core::json::detail
