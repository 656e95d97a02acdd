#pragma once
// What the simulated desktop was asked to do. Calls that change something (a launch, a move, a
// foreground request, a key batch) are written as one line each, in order; every call, reads
// included, is counted by its Windows function name.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ostrel::platform::sim {

// Looks names up without making a string of them.
struct CallNameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

struct Journal {
    std::vector<std::string> lines;
    std::unordered_map<std::string, std::uint64_t, CallNameHash, std::equal_to<>> counts;
    // Told of every call as it is counted, on the calling thread.
    std::function<void(std::string_view call)> watcher;

    void count(std::string_view call) {
        if (watcher) watcher(call);
        auto it = counts.find(call);
        if (it == counts.end()) it = counts.emplace(std::string(call), 0).first;
        ++it->second;
    }
    void write(std::string line) { lines.push_back(std::move(line)); }
    std::uint64_t count_of(std::string_view call) const {
        auto it = counts.find(call);
        return it == counts.end() ? 0 : it->second;
    }
};

}  // namespace ostrel::platform::sim
