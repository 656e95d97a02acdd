#pragma once
// The computer the program runs on, as this build has it: the simulated Windows desktop (one
// 1920 × 1080 primary monitor with its taskbar, and the system folder's Notepad, Calculator and Task
// Manager, which start with a window as the real ones do) with every family of the platform layer over
// it, and this machine's own files, Windows drive paths living under a folder of their own. The platform
// object and, through it, every action reach Windows through these.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "ostrel-platform-windows/sim/sim_systems.hpp"
#include "ostrel-platform-windows/win/local_file_system.hpp"
#include "shell/shell_core.hpp"

namespace ostrel::desktop {

// The simulated desktop's UI language, from LC_ALL or else LANG ("ko_KR.UTF-8" is Korean, anything
// else English): a Windows language id.
std::uint16_t simulated_ui_language();

// The computer the program runs on, as the program's start needs it.
class Machine {
public:
    virtual ~Machine() = default;
    // The desktop the program's own windows are kept on.
    virtual platform::sim::SimDesktop& desktop() = 0;
    // Every family of the platform layer, for the platform object.
    virtual platform::Systems systems() const = 0;
    // Where a file dialog starts, a bare name going inside it; empty: names pass as given.
    virtual std::filesystem::path dialog_folder() const = 0;
    // The system's own parts of the shell (window registry, tray, shortcuts, dialogs); none: the
    // simulated desktop's.
    virtual shell::SystemPartsFactory shell_parts() const { return {}; }
    // Opens the page of a window shown while no page holds it, for the person. Here whoever started
    // the program opens the pages from its printed lines, so this does nothing.
    virtual void open_page(const std::string& /*url*/) {}
};

class SimulatedMachine final : public Machine {
public:
    // `drives`: the folder that stands for the drives (C:\a is <drives>/c/a).
    // The apps the person installed through the simulated desktop's page in an earlier run are
    // installed again.
    explicit SimulatedMachine(const std::filesystem::path& drives);
    // Keeps the names of the apps the person installed, for the next start.
    ~SimulatedMachine();
    SimulatedMachine(const SimulatedMachine&) = delete;
    SimulatedMachine& operator=(const SimulatedMachine&) = delete;

    platform::sim::SimDesktop& desktop() override { return desktop_; }
    platform::Systems systems() const override;
    std::filesystem::path dialog_folder() const override { return documents_; }
    // The simulated user's Documents folder on this machine's disk (C:\Users\NAME\Documents, NAME
    // the login name here), made when the machine is: where a file dialog starts.
    const std::filesystem::path& documents_folder() const { return documents_; }

private:
    std::filesystem::path drives_;
    platform::sim::SimDesktop desktop_;
    platform::sim::SimSystems sims_;
    platform::win::LocalFileSystem files_;
    std::filesystem::path documents_;
};

}  // namespace ostrel::desktop
