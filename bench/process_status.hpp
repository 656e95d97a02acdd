#pragma once
// One figure of a process's status file, in KiB: `VmRSS` (resident now) or `VmHWM` (its resident
// high-water mark), of `who` ("self" or a process id); 0 when the process has ended or the line is
// not there.
#include <fstream>
#include <string>
#include <string_view>

namespace ostrel::bench {

inline long process_status_kib(const std::string& who, std::string_view field) {
    std::ifstream status("/proc/" + who + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':')
            return std::stol(line.substr(field.size() + 1));
    return 0;
}

}  // namespace ostrel::bench
