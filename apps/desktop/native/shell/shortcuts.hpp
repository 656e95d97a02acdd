#pragma once
// Global shortcuts ("Alt+Shift+Space", "Ctrl+Alt+K"), held for the program while it runs; a
// shortcut's handler runs on the main thread, once as it is pressed and once as it is released. One
// part of the shell, with a form per desktop (sim/sim_shortcuts.hpp on the simulated desktop).
#include <string_view>

#include "shell/shell_types.hpp"

namespace ostrel::desktop::shell {

class Shortcuts {
public:
    virtual ~Shortcuts() = default;

    // Fails for an accelerator that does not read, one registered already, or one another program holds.
    virtual ShellResult<void> register_shortcut(std::string_view accelerator, ShortcutHandler handler) = 0;
    virtual ShellResult<void> unregister_shortcut(std::string_view accelerator) = 0;
    virtual bool is_shortcut_registered(std::string_view accelerator) const = 0;
};

}  // namespace ostrel::desktop::shell
