#pragma once
// How the program takes its named locks: a lock that a holder broke by ending abnormally ends the
// program with the lock's name, since the state behind it can no longer be trusted.
//
//     auto db = take_lock(storage);                   // "storage lock"
//     auto value = storage::read_setting(*db, "theme");
#include <utility>

#include "ostrel-core/support/named_lock.hpp"
#include "process/fatal.hpp"

namespace ostrel::desktop {

template <class T>
typename core::NamedLock<T>::Guard take_lock(core::NamedLock<T>& lock) {
    auto guard = lock.lock();
    if (!guard) fatal_error(guard.error().name);
    return std::move(*guard);
}

}  // namespace ostrel::desktop
