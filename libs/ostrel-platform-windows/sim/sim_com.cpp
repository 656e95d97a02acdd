/*
 * Answers COM's per-thread start from the list of earlier calls, which also serves as the record
 * that tests read.
 */
#include "ostrel-platform-windows/sim/sim_com.hpp"

#include <algorithm>

namespace ostrel::platform::sim {
namespace {
// COM answers S_FALSE to a thread that has started it already.
constexpr win::Hresult kAlreadyStarted = win::kSFalse;
}  // namespace

std::vector<ComInit> SimCom::inits() const {
    return desktop_.access([](SimModel& m) { return m.com.inits; });
}

win::Hresult SimCom::co_initialize_ex(std::uint32_t flags) const {
    return desktop_.access([&](SimModel& m) -> win::Hresult {
        m.journal.count(call::kCoInitializeEx);
        const auto thread = std::this_thread::get_id();
        // Looked up before this call is added, or a thread's first call would find itself and
        // answer S_FALSE.
        const bool again = std::any_of(m.com.inits.begin(), m.com.inits.end(),
                                       [&](const ComInit& i) { return i.thread == thread; });
        // Added before the fault is taken, so failed starts are recorded too.
        m.com.inits.push_back(ComInit{thread, flags});
        if (auto fault = m.faults.take(call::kCoInitializeEx)) return static_cast<win::Hresult>(fault->code);
        return again ? kAlreadyStarted : win::kSOk;
    });
}

}  // namespace ostrel::platform::sim
