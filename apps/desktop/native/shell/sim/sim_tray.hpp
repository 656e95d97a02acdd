#pragma once
// The program's tray icons on the simulated desktop: kept here, drawn at the bottom right of the
// primary monitor's taskbar, and clicked and chosen from by a test in place of a person. The icons'
// handlers run on the main thread.
#include <boost/asio/io_context.hpp>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/tray.hpp"
#include "shell/windows.hpp"

namespace ostrel::desktop::shell {

struct TraySnapshot {
    std::string id;
    std::string tooltip;
    std::uint32_t icon_width = 0;
    std::uint32_t icon_height = 0;
    std::vector<TrayMenuItem> menu;
    bool show_menu_on_left_click = true;
    bool menu_open = false;
    ScreenRect rect;
};

class SimTray final : public Tray {
public:
    // The handlers run on `main`; the icons stand on the primary monitor of `windows`.
    SimTray(boost::asio::io_context& main, const WindowRegistry& windows) : main_(main), windows_(windows) {}

    ShellResult<void> create_tray(TrayDefinition tray) override;
    bool has_tray(std::string_view id) const override;
    ShellResult<void> set_tray_menu(std::string_view id, std::vector<TrayMenuItem> menu) override;
    ShellResult<void> set_tray_tooltip(std::string_view id, std::string tooltip) override;
    std::optional<ScreenRect> tray_rect(std::string_view id) const override;

    // ---- The person at the desktop ----
    // The icon's handler runs for the event; a right click (or a left one where the tray opens its
    // menu on it) opens the menu.
    ShellResult<void> click_tray(std::string_view id, TrayIconEvent event);
    // Chooses a menu item: the menu handler runs with its id.
    ShellResult<void> choose_tray_item(std::string_view id, std::string_view item_id);
    std::optional<TraySnapshot> tray_state(std::string_view id) const;

private:
    struct Icon {
        TrayDefinition definition;
        bool menu_open = false;
    };

    boost::asio::io_context& main_;
    const WindowRegistry& windows_;
    mutable std::mutex mutex_;
    std::map<std::string, Icon, std::less<>> icons_;
};

}  // namespace ostrel::desktop::shell
