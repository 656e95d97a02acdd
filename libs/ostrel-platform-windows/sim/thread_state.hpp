#pragma once
// The threads the simulated desktop started, its events, the kernel handles open on both, and the
// execution state each thread asked for.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ostrel-platform-windows/win/thread_system.hpp"

namespace ostrel::platform::sim {

struct SimThread {
    win::KernelHandle handle = 0;  // the handle CreateThread answered
    std::u16string name{};
    std::optional<std::thread::id> id{};  // known once it runs
    bool ended = false;
};

// One SetThreadExecutionState call.
struct ExecutionStateCall {
    std::thread::id thread;
    std::uint32_t flags = 0;
    std::uint32_t answer = 0;
    bool operator==(const ExecutionStateCall&) const = default;
};

// What an open handle stands for: a thread (by its place in `threads`) or an event.
struct KernelObject {
    enum class Kind { Thread, Event } kind = Kind::Event;
    std::size_t thread = 0;
    bool operator==(const KernelObject&) const = default;
};

struct ThreadState {
    std::vector<SimThread> threads;            // in the order they were started
    std::map<win::KernelHandle, bool> events;  // each event and whether it is set
    std::map<win::KernelHandle, KernelObject> open_handles;
    // The continuous execution state of each thread that asked for one; Windows drops it with its thread.
    std::map<std::thread::id, std::uint32_t> execution_states;
    std::vector<ExecutionStateCall> execution_state_calls;
    // WaitForSingleObject calls waiting now; each took its deadline from the clock as it began.
    std::size_t waiting = 0;
    win::KernelHandle next_handle = 0x40004;

    SimThread* thread_of(win::KernelHandle handle) {
        for (SimThread& thread : threads)
            if (thread.handle == handle) return &thread;
        return nullptr;
    }
};

}  // namespace ostrel::platform::sim
