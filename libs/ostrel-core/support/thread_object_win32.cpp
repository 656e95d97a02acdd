#include "ostrel-core/support/thread_object.hpp"

#include <windows.h>

#include <cstdlib>

namespace ostrel::core::detail {

std::uint32_t thread_slot_new(ThreadObjectRelease release) {
    // On x64 the slot callback's calling convention is the plain one, so `release` is one as it is.
    const DWORD slot = ::FlsAlloc(reinterpret_cast<PFLS_CALLBACK_FUNCTION>(release));
    // Without a slot no per-thread object can exist; the process has run out of a resource it needs.
    if (slot == FLS_OUT_OF_INDEXES) std::abort();
    return slot;
}

void* thread_slot_get(std::uint32_t slot) { return ::FlsGetValue(slot); }

void thread_slot_set(std::uint32_t slot, void* value) {
    if (!::FlsSetValue(slot, value)) std::abort();
}

}  // namespace ostrel::core::detail
