#pragma once
// One object of type T per thread, made on the thread's first call and destroyed when the thread ends.
//
// GCC on MinGW-w64 can free the storage of a thread_local before running its destructor at thread
// exit, which corrupts the heap once the destructor frees what the object holds. There each thread's
// object lives on the heap instead, found through a fiber-local slot whose callback destroys it when
// the thread ends; elsewhere it is a plain thread_local.
#include <cstdint>

namespace ostrel::core {

namespace detail {
using ThreadObjectRelease = void (*)(void*);
// A new per-thread slot; `release` is called with a thread's value when that thread ends.
std::uint32_t thread_slot_new(ThreadObjectRelease release);
void* thread_slot_get(std::uint32_t slot);
void thread_slot_set(std::uint32_t slot, void* value);
}  // namespace detail

template <class T>
T& this_thread_object() {
#ifdef _WIN32
    static const std::uint32_t slot =
        detail::thread_slot_new([](void* object) { delete static_cast<T*>(object); });
    void* object = detail::thread_slot_get(slot);
    if (object == nullptr) {
        object = new T();
        detail::thread_slot_set(slot, object);
    }
    return *static_cast<T*>(object);
#else
    thread_local T object;
    return object;
#endif
}

}  // namespace ostrel::core
