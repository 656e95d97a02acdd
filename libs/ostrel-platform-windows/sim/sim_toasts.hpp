#pragma once
// Toast notifications over the simulated desktop.
#include <string_view>
#include <vector>

#include "ostrel-platform-windows/sim/sim_desktop.hpp"
#include "ostrel-platform-windows/win/toast_system.hpp"

namespace ostrel::platform::sim {

namespace call {
inline constexpr std::string_view kShowToast = "ToastNotifier::Show";  // fails with the fault's text
}  // namespace call

class SimToasts final : public win::ToastSystem {
public:
    explicit SimToasts(const SimDesktop& desktop) : desktop_(desktop) {}
    std::vector<win::Toast> shown() const;
    win::FacilityResult<void> show(const win::Toast& toast) const override;

private:
    const SimDesktop& desktop_;
};

}  // namespace ostrel::platform::sim
