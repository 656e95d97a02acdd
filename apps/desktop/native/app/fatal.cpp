#include "app/fatal.hpp"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace ostrel::desktop {

[[noreturn]] void fatal_error(std::string_view message) {
    std::string line(message);
    line.push_back('\n');
    // One write, so the line stays whole beside other threads' output.
    for (std::size_t done = 0; done < line.size();) {
        const ssize_t n = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    std::_Exit(kExitFatal);
}

}  // namespace ostrel::desktop
