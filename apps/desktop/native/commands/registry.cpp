// The program's command families: one line per feature. The lookup is built over all of them.
#include "commands/command_index.hpp"

namespace ostrel::desktop::commands {

std::span<const CommandFamily> program_command_families() {
    static constexpr CommandFamily kFamilies[] = {
        {"none", [] { return std::span<const CommandRow>(); }},
    };
    return kFamilies;
}

}  // namespace ostrel::desktop::commands
