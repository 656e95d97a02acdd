#pragma once
// The program's icons in the notification area: each with its tooltip, picture and menu, and the
// handlers that clicks and menu choices run on the main thread. One part of the shell, with a form
// per desktop (sim/sim_tray.hpp on the simulated desktop).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/shell_types.hpp"

namespace ostrel::desktop::shell {

class Tray {
public:
    virtual ~Tray() = default;

    // Fails for an empty id, an id in use, or an icon whose pixels do not match its size.
    virtual ShellResult<void> create_tray(TrayDefinition tray) = 0;
    virtual bool has_tray(std::string_view id) const = 0;
    virtual ShellResult<void> set_tray_menu(std::string_view id, std::vector<TrayMenuItem> menu) = 0;
    virtual ShellResult<void> set_tray_tooltip(std::string_view id, std::string tooltip) = 0;
    // The icon's rectangle on the screen; none when there is no such icon.
    virtual std::optional<ScreenRect> tray_rect(std::string_view id) const = 0;
};

}  // namespace ostrel::desktop::shell
