#pragma once
// COM's per-thread start over the simulated desktop: every call is kept with its thread and flags.
#include <string_view>
#include <vector>

#include "ostrel-platform-windows/sim/sim_desktop.hpp"
#include "ostrel-platform-windows/win/com_runtime.hpp"

namespace ostrel::platform::sim {

namespace call {
inline constexpr std::string_view kCoInitializeEx = "CoInitializeEx";
}  // namespace call

class SimCom final : public win::ComRuntime {
public:
    explicit SimCom(const SimDesktop& desktop) : desktop_(desktop) {}
    std::vector<ComInit> inits() const;
    win::Hresult co_initialize_ex(std::uint32_t flags) const override;

private:
    const SimDesktop& desktop_;
};

}  // namespace ostrel::platform::sim
