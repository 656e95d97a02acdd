/*
 * Supplies an empty std::function; calling it unchecked would throw std::bad_function_call.
 */
#include "program/machine.hpp"

namespace ostrel::desktop {

std::function<std::unique_ptr<Machine>(const std::filesystem::path& data_folder)> program_machine() {
    return {};
}

}  // namespace ostrel::desktop
