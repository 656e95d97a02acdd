#pragma once
// The package identity of the simulated program and its start-up tasks. A task asked to turn on from
// plain "disabled" does so when the person allows it; "disabled by the user" and the policy states
// stay as they are, as Windows keeps them; turning off changes only "enabled".
#include <map>
#include <optional>
#include <string>

#include "ostrel-platform-windows/win/package_system.hpp"

namespace ostrel::platform::sim {

struct SimStartupTask {
    win::StartupTaskState state = win::startup_task_state::kDisabled;
    bool person_allows = true;  // the answer to Windows' question when the program asks to turn it on
};

struct PackageState {
    std::optional<std::u16string> full_name;                 // none: the program runs without a package
    std::map<std::u16string, SimStartupTask> startup_tasks;  // by task id, as the manifest declares them
};

}  // namespace ostrel::platform::sim
