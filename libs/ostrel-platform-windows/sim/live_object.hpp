#pragma once
// COM objects of the simulated desktop, shared by the families that hand them out: what a call that
// hands one back answers, and the counting of live objects in the family's state, so a test can see
// every one released (`Count` names the family's counter).
#include <cstdint>
#include <expected>
#include <memory>

#include "ostrel-platform-windows/sim/sim_desktop.hpp"
#include "ostrel-platform-windows/win/types.hpp"

namespace ostrel::platform::sim {

// What a call that hands back an object answers: the object, or the failure's HRESULT.
template <class T>
using ObjectResult = std::expected<std::unique_ptr<T>, win::Hresult>;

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
