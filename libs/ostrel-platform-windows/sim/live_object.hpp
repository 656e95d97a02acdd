#pragma once
// COM objects of the simulated desktop count themselves in their family's state, so a test can see
// every one released. `Count` names the family's counter.
#include <cstdint>

#include "ostrel-platform-windows/sim/sim_desktop.hpp"

namespace ostrel::platform::sim {

template <std::int64_t& (*Count)(SimModel&)>
class CountedObject {
public:
    explicit CountedObject(const SimDesktop& desktop) : desktop_(desktop) {
        desktop_.access([](SimModel& m) { ++Count(m); });
    }
    CountedObject(const CountedObject&) = delete;
    CountedObject& operator=(const CountedObject&) = delete;
    ~CountedObject() {
        desktop_.access([](SimModel& m) { --Count(m); });
    }

protected:
    const SimDesktop& desktop_;
};

}  // namespace ostrel::platform::sim
