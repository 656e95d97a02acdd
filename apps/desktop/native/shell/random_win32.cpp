/*
 * Fills the buffer with one call to the system's preferred generator, refusing a size too large
 * for its ULONG count.
 */
#include <windows.h>
// after windows.h
#include <bcrypt.h>

#include <limits>

#include "shell/random.hpp"

namespace ostrel::desktop::shell {

bool fill_random(std::span<unsigned char> bytes) {
    if (bytes.size() > std::numeric_limits<ULONG>::max()) return false;
    return BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(bytes.size()),
                           BCRYPT_USE_SYSTEM_PREFERRED_RNG) >= 0;
}

}  // namespace ostrel::desktop::shell
