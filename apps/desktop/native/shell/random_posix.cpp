/*
 * Fills the buffer through getrandom, looping because a call may return fewer bytes than asked or
 * be interrupted by a signal before any arrive.
 */
#include <sys/random.h>

#include <cerrno>

#include "shell/random.hpp"

namespace ostrel::desktop::shell {

bool fill_random(std::span<unsigned char> bytes) {
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t n = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        filled += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace ostrel::desktop::shell
