#include "ostrel-core/support/memory.hpp"

#include <malloc.h>

namespace ostrel::core {

// The C runtime's heap gives its free blocks back to the process heap.
void release_free_memory() { (void)_heapmin(); }

// The process heap serves every thread from one heap already.
void use_few_heap_arenas() {}

}  // namespace ostrel::core
