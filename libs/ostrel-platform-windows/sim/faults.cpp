/*
 * Keeps scripted failures per call name, in the order added, and hands out the first one that
 * matches a call.
 */
#include "ostrel-platform-windows/sim/faults.hpp"

namespace ostrel::platform::sim {

void FaultTable::add(std::string_view call, Fault fault) {
    auto it = faults_.find(call);
    if (it == faults_.end()) it = faults_.emplace(std::string(call), std::vector<Fault>{}).first;
    it->second.push_back(std::move(fault));
}

std::optional<Fault> FaultTable::take(std::string_view call, std::optional<std::uint64_t> subject,
                                      std::optional<std::u16string_view> argument) {
    auto it = faults_.find(call);
    if (it == faults_.end()) return std::nullopt;
    std::vector<Fault>& list = it->second;
    for (auto fault = list.begin(); fault != list.end(); ++fault) {
        if (fault->subject && fault->subject != subject) continue;
        if (fault->argument && (!argument || *fault->argument != *argument)) continue;
        // A call let through counts against this fault alone; later faults in the list neither see
        // it nor lower their own skip.
        if (fault->skip > 0) {
            --fault->skip;
            return std::nullopt;
        }
        // Copied first, because the last permitted use erases the entry. With times at 2, the
        // second match removes it; without times it stays.
        Fault answer = *fault;
        if (fault->times && --*fault->times == 0) list.erase(fault);
        return answer;
    }
    return std::nullopt;
}

}  // namespace ostrel::platform::sim
