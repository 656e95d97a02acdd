/*
 * Sends a message straight to standard error's descriptor and, for fatal errors, then ends the
 * process.
 */
#include "process/fatal.hpp"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace ostrel::desktop {

void print_error_line(std::string_view message) {
    std::string line(message);
    line.push_back('\n');
    for (std::size_t done = 0; done < line.size();) {
        const ssize_t n = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
}

[[noreturn]] void fatal_error(std::string_view message) {
    print_error_line(message);
    // The message needs no flush here: write() bypassed the stdio buffers.
    std::_Exit(kExitFatal);
}

}  // namespace ostrel::desktop
