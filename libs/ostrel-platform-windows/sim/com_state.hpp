#pragma once
// COM's starts on the simulated desktop: which thread asked, with which flags.
#include <cstdint>
#include <thread>
#include <vector>

namespace ostrel::platform::sim {

struct ComInit {
    std::thread::id thread;
    std::uint32_t flags = 0;
};

struct ComState {
    std::vector<ComInit> inits;
};

}  // namespace ostrel::platform::sim
