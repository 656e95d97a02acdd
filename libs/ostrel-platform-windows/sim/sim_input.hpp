#pragma once
// SendInput over the simulated desktop: the events go to the foreground window, and every batch is
// kept in the input journal.
#include <string_view>

#include "ostrel-platform-windows/sim/sim_desktop.hpp"
#include "ostrel-platform-windows/win/input_system.hpp"

namespace ostrel::platform::sim {

namespace call {
inline constexpr std::string_view kSendInput = "SendInput";
}  // namespace call

// A SendInput fault's code is the number of events inserted before input was blocked.
class SimInput final : public win::InputSystem {
public:
    explicit SimInput(const SimDesktop& desktop) : desktop_(desktop) {}
    std::uint32_t send_input(std::span<const win::KeyboardInput> events) const override;

private:
    const SimDesktop& desktop_;
};

}  // namespace ostrel::platform::sim
