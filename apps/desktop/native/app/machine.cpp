#include "app/machine.hpp"

namespace ostrel::desktop {

SimulatedMachine::SimulatedMachine(const std::filesystem::path& drives)
    : desktop_(core::system_clock()), sims_(desktop_), files_(drives) {
    desktop_.add_monitor(
        {.bounds = {0, 0, 1920, 1080}, .work = std::nullopt, .primary = true, .device = {}, .scale = 1.0});
    desktop_.add_shell_windows();
}

platform::Systems SimulatedMachine::systems() const {
    return sims_.systems(files_, core::system_clock(), core::thread_sleeper());
}

}  // namespace ostrel::desktop
