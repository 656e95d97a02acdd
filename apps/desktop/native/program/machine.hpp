#pragma once
// The computer the shipped program runs on: on Windows the system itself, elsewhere none, so the
// program runs on the simulated desktop.
#include <filesystem>
#include <functional>
#include <memory>

#include "app/machine.hpp"

namespace ostrel::desktop {

std::function<std::unique_ptr<Machine>(const std::filesystem::path& data_folder)> program_machine();

}  // namespace ostrel::desktop
