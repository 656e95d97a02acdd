/*
 * Keeps the toasts the program shows in the desktop model, reached through desktop_.access, so
 * that a test can read them back in the order they came.
 */
#include "ostrel-platform-windows/sim/sim_toasts.hpp"

#include <fmt/format.h>

#include "ostrel-platform-windows/utf16.hpp"

namespace ostrel::platform::sim {

std::vector<win::Toast> SimToasts::shown() const {
    return desktop_.access([](SimModel& m) { return m.toasts.shown; });
}

win::FacilityResult<void> SimToasts::show(const win::Toast& toast) const {
    return desktop_.access([&](SimModel& m) -> win::FacilityResult<void> {
        m.journal.count(call::kShowToast);
        m.journal.write(
            fmt::format("ToastNotifier::Show({}, {})", from_utf16(toast.title), from_utf16(toast.text)));
        // The call is counted and journalled before this, so a refused toast leaves its trace
        // there but not in the list.
        if (auto fault = m.faults.take(call::kShowToast))
            return std::unexpected(win::FacilityError(win::facility_error::Refused{fault->text}));
        m.toasts.shown.push_back(toast);
        return {};
    });
}

}  // namespace ostrel::platform::sim
