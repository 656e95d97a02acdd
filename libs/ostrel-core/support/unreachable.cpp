/*
 * Writes the reason and the caller's place to stderr, then ends the process with abort, without
 * unwinding the stack.
 */
#include "ostrel-core/support/unreachable.hpp"

#include <cstdio>
#include <cstdlib>

namespace ostrel::core {

void unreachable(const char* why, std::source_location where) {
    std::fprintf(stderr, "unreachable: %s (%s:%u, %s)\n", why, where.file_name(),
                 static_cast<unsigned>(where.line()), where.function_name());
    std::abort();
}

}  // namespace ostrel::core
