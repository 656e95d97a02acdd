/*
 * Looks up a thread's name in the simulated thread system's list by its handle; the first match
 * answers, and an unknown handle gives none.
 */
#include "ostrel-platform-windows/conformance/threads_world.hpp"

#include "ostrel-platform-windows/conformance/sim/backend_parts.hpp"

namespace ostrel::platform::conformance {

std::optional<std::u16string> ThreadsWorld::thread_name(win::KernelHandle thread) const {
    for (const sim::SimThread& started : backend_.parts().families.threads.threads())
        if (started.handle == thread) return started.name;
    return std::nullopt;
}

}  // namespace ostrel::platform::conformance
