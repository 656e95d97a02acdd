#pragma once
// Where one read keeps the arrays and objects of its value tree or buffered value: a few large blocks
// handed out by bumping a pointer, instead of one heap allocation per array or object. Every container
// placed in the blocks holds a reference to them, so they are freed in one piece when the last of those
// containers is gone, also when a subtree was moved out of its tree and outlives it.
//
// The blocks take containers only while the read that made them runs; afterwards (the arena is then
// sealed) a container that grows, or one made later with the same allocator, takes the ordinary heap,
// so values of one tree may be used from several threads once the read has returned. Containers made
// outside a read (default-constructed, or copies of any container) use the ordinary heap.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

namespace ostrel::core::json::detail {

class Arena {
public:
    // An arena with `first_block` bytes ready, allocated together with it; the reader holds the one
    // reference it starts with.
    static Arena* make(std::size_t first_block);
    // Frees the blocks this thread keeps from finished reads for the next ones (see arena.cpp).
    static void drop_spare_blocks() noexcept;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    void* allocate(std::size_t bytes, std::size_t align) {
        const auto at =
            (reinterpret_cast<std::uintptr_t>(cursor_) + align - 1) & ~(std::uintptr_t{align} - 1);
        const auto end = reinterpret_cast<std::uintptr_t>(last_->end);
        if (at > end || end - at < bytes) return allocate_in_new_block(bytes, align);
        cursor_ = reinterpret_cast<char*>(at) + bytes;
        used_ += bytes;
        return reinterpret_cast<char*>(at);
    }
    bool owns(const void* p) const noexcept;
    bool sealed() const noexcept { return sealed_; }
    void seal() noexcept {
        refs_.fetch_add(read_refs_, std::memory_order_relaxed);
        read_refs_ = 0;
        sealed_ = true;
    }
    // Bytes handed out so far.
    std::size_t used() const noexcept { return used_; }

    // While the read runs only its thread holds containers of the arena, and their references are
    // counted without atomics; sealing adds them to the shared count. The read's own reference keeps
    // the arena alive until then.
    void retain() noexcept {
        if (!sealed_)
            ++read_refs_;
        else
            refs_.fetch_add(1, std::memory_order_relaxed);
    }
    void release() noexcept {
        if (!sealed_)
            --read_refs_;
        else if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1)
            destroy();
    }

private:
    struct Block {
        Block* previous;
        char* begin;
        char* end;
    };
    explicit Arena(std::size_t first_block);
    ~Arena() = default;
    void destroy() noexcept;
    void* allocate_in_new_block(std::size_t bytes, std::size_t align);

    std::atomic<std::size_t> refs_{1};
    std::size_t read_refs_ = 0;
    bool sealed_ = false;
    Block first_;
    Block* last_ = &first_;  // the block being filled; earlier ones through `previous`
    char* cursor_;
    std::size_t next_block_;
    std::size_t used_ = 0;
};

// The first block of a read at `offset` of `text`: a value with only white space before it is the
// whole text, and its arrays and objects take about as many bytes as the text; one read from inside
// a text starts small.
inline std::size_t first_block_of_read(std::string_view text, std::size_t offset) {
    constexpr std::size_t kInsideText = 1024;
    if (text.substr(0, offset).find_first_not_of(" \t\n\r") != std::string_view::npos) return kInsideText;
    return text.size() - offset;
}

// The arena one read fills, made when its first container is: a read of a single text or number
// makes none. Sealed and let go at the end of the read; the containers keep what they use.
class ReadArena {
public:
    explicit ReadArena(std::size_t first_block) : first_block_(first_block) {}
    ReadArena(const ReadArena&) = delete;
    ReadArena& operator=(const ReadArena&) = delete;
    ~ReadArena() {
        if (!arena_) return;
        arena_->seal();
        arena_->release();
    }
    Arena* get() {
        if (!arena_) arena_ = Arena::make(first_block_);
        return arena_;
    }

private:
    std::size_t first_block_;
    Arena* arena_ = nullptr;
};

// A standard allocator over an arena (or the heap, without one). Copies share the arena and keep it
// alive; a container copied takes the heap, as a fresh container does.
template <class T>
class ArenaAllocator {
public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_copy_assignment = std::false_type;
    using propagate_on_container_swap = std::true_type;
    using is_always_equal = std::false_type;

    ArenaAllocator() noexcept = default;
    explicit ArenaAllocator(Arena* arena) noexcept : arena_(arena) {
        if (arena_) arena_->retain();
    }
    ArenaAllocator(const ArenaAllocator& other) noexcept : ArenaAllocator(other.arena_) {}
    template <class U>
    ArenaAllocator(const ArenaAllocator<U>& other) noexcept : ArenaAllocator(other.arena()) {}
    ArenaAllocator& operator=(const ArenaAllocator& other) noexcept {
        if (other.arena_) other.arena_->retain();
        if (arena_) arena_->release();
        arena_ = other.arena_;
        return *this;
    }
    // A move hands the reference over instead of counting it up and down again: values are moved many
    // times while a read gathers them. What is left behind belongs to a container emptied by the move,
    // which takes the heap if it is ever filled again.
    ArenaAllocator(ArenaAllocator&& other) noexcept : arena_(std::exchange(other.arena_, nullptr)) {}
    ArenaAllocator& operator=(ArenaAllocator&& other) noexcept {
        if (this != &other) {
            if (arena_) arena_->release();
            arena_ = std::exchange(other.arena_, nullptr);
        }
        return *this;
    }
    ~ArenaAllocator() {
        if (arena_) arena_->release();
    }

    T* allocate(std::size_t n) {
        if (arena_ && !arena_->sealed()) return static_cast<T*>(arena_->allocate(n * sizeof(T), alignof(T)));
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (arena_ && arena_->owns(p)) return;  // freed with the blocks
        std::allocator<T>().deallocate(p, n);
    }
    ArenaAllocator select_on_container_copy_construction() const noexcept { return {}; }

    Arena* arena() const noexcept { return arena_; }

private:
    Arena* arena_ = nullptr;
};

template <class T, class U>
bool operator==(const ArenaAllocator<T>& a, const ArenaAllocator<U>& b) noexcept {
    return a.arena() == b.arena();
}

}  // namespace ostrel::core::json::detail
