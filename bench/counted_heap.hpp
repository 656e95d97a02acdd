#pragma once
// The heap bytes a benchmark program holds, counted by its own operator new and delete: include this
// header in the one source of a program that reports peak memory. `g_heap_now` is what is held now,
// `g_heap_peak` the most held since it was last set.
#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> g_heap_now{0};
std::atomic<std::size_t> g_heap_peak{0};

void* counted_alloc(void* p) {
    if (!p) throw std::bad_alloc{};
    std::size_t now = g_heap_now.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
    for (std::size_t peak = g_heap_peak.load();
         now > peak && !g_heap_peak.compare_exchange_weak(peak, now);) {
    }
    return p;
}

void* counted_alloc(std::size_t size) { return counted_alloc(std::malloc(size == 0 ? 1 : size)); }

void* counted_aligned_alloc(std::size_t size, std::align_val_t align) {
    const auto a = static_cast<std::size_t>(align);
    return counted_alloc(std::aligned_alloc(a, (size + a - 1) / a * a));
}

void counted_free(void* p) {
    if (!p) return;
    g_heap_now.fetch_sub(malloc_usable_size(p));
    std::free(p);
}
}  // namespace

void* operator new(std::size_t size) { return counted_alloc(size); }
void* operator new[](std::size_t size) { return counted_alloc(size); }
void* operator new(std::size_t size, std::align_val_t align) { return counted_aligned_alloc(size, align); }
void operator delete(void* p) noexcept { counted_free(p); }
void operator delete[](void* p) noexcept { counted_free(p); }
void operator delete(void* p, std::size_t) noexcept { counted_free(p); }
void operator delete[](void* p, std::size_t) noexcept { counted_free(p); }
void operator delete(void* p, std::align_val_t) noexcept { counted_free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { counted_free(p); }
