#include "ostrel-core/support/memory.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ostrel::core {

void release_free_memory() {
#if defined(__GLIBC__)
    // glibc keeps freed memory at the top of each arena and in free chunks between live ones; trimming
    // returns both to the system.
    malloc_trim(0);
#endif
}

void use_few_heap_arenas() {
#if defined(__GLIBC__)
    // glibc gives up to eight arenas per processor; two leave room for the main thread and one busy pool.
    constexpr int kArenas = 2;
    mallopt(M_ARENA_MAX, kArenas);
#endif
}

}  // namespace ostrel::core
