#pragma once
// The computer the program runs on, as this build has it: the simulated Windows desktop (one
// 1920 × 1080 primary monitor with its taskbar) with every family of the platform layer over it, and
// this machine's own files, Windows drive paths living under a folder of their own. The platform
// object and, through it, every action reach Windows through these.
#include <filesystem>

#include "ostrel-platform-windows/sim/sim_systems.hpp"
#include "ostrel-platform-windows/win/local_file_system.hpp"

namespace ostrel::desktop {

class SimulatedMachine {
public:
    // `drives`: the folder that stands for the drives (C:\a is <drives>/c/a).
    explicit SimulatedMachine(const std::filesystem::path& drives);
    SimulatedMachine(const SimulatedMachine&) = delete;
    SimulatedMachine& operator=(const SimulatedMachine&) = delete;

    platform::sim::SimDesktop& desktop() { return desktop_; }
    platform::Systems systems() const;

private:
    platform::sim::SimDesktop desktop_;
    platform::sim::SimSystems sims_;
    platform::win::LocalFileSystem files_;
};

}  // namespace ostrel::desktop
