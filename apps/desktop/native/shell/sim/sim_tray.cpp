/*
 * Tray icons are stored by id, each with its definition and a flag for whether its menu is open.
 * Clicks and menu choices update that flag under the mutex, copy the matching handler out and post
 * it to the main context after the lock is released. A handler can therefore call back into the
 * tray without deadlock. An icon's place is not stored but worked out from the primary monitor at
 * each request.
 */
#include "shell/sim/sim_tray.hpp"

#include <algorithm>
#include <boost/asio/post.hpp>
#include <functional>

#include "shell/pixels.hpp"

namespace ostrel::desktop::shell {

namespace {
ShellError no_icon(std::string_view id) {
    return ShellError(shell_error::Refused{"tray icon " + std::string(id) + " not found"});
}
}  // namespace

ShellResult<void> SimTray::create_tray(TrayDefinition tray) {
    if (tray.id.empty()) return std::unexpected(ShellError(shell_error::Refused{"a tray icon needs an id"}));
    const auto& icon = tray.icon;
    // Pixels take four bytes each, so a 16 by 16 icon must bring exactly 1024 bytes. Widening the
    // first factor makes the whole product a size_t.
    if (icon.width == 0 || icon.rgba.size() != std::size_t{icon.width} * icon.height * 4)
        return std::unexpected(ShellError(shell_error::Refused{"the icon's pixels do not match its size"}));
    std::lock_guard lock(mutex_);
    if (icons_.contains(tray.id))
        return std::unexpected(ShellError(shell_error::Refused{"a tray icon " + tray.id + " exists"}));
    // The id is copied first because the next line moves the whole definition, its id included,
    // into the map.
    std::string id = tray.id;
    icons_.emplace(std::move(id), Icon{.definition = std::move(tray), .menu_open = false});
    return {};
}

bool SimTray::has_tray(std::string_view id) const {
    std::lock_guard lock(mutex_);
    return icons_.find(id) != icons_.end();
}

ShellResult<void> SimTray::set_tray_menu(std::string_view id, std::vector<TrayMenuItem> menu) {
    std::lock_guard lock(mutex_);
    auto it = icons_.find(id);
    if (it == icons_.end()) return std::unexpected(no_icon(id));
    // The whole menu is replaced while menu_open keeps its value, so a menu that is open stays
    // open with the new items.
    it->second.definition.menu = std::move(menu);
    return {};
}

ShellResult<void> SimTray::set_tray_tooltip(std::string_view id, std::string tooltip) {
    std::lock_guard lock(mutex_);
    auto it = icons_.find(id);
    if (it == icons_.end()) return std::unexpected(no_icon(id));
    it->second.definition.tooltip = std::move(tooltip);
    return {};
}

std::optional<ScreenRect> SimTray::tray_rect(std::string_view id) const {
    // has_tray takes and releases the lock itself, so the window registry is asked without mutex_
    // held.
    if (!has_tray(id)) return std::nullopt;
    auto monitor = windows_.primary_monitor();
    if (!monitor) return std::nullopt;
    // The notification area sits at the bottom right of the primary monitor, in the taskbar.
    const MonitorInfo& m = *monitor;
    const std::uint32_t size = scaled(24, m.scale_factor);
    // At scale 1, a 1920 by 1080 monitor at the origin puts the icon at 1800, 1048. The 64-bit
    // sums keep a negative monitor origin from turning into a large unsigned number.
    return ScreenRect{
        static_cast<std::int32_t>(std::int64_t{m.bounds.left} + m.bounds.width - scaled(120, m.scale_factor)),
        static_cast<std::int32_t>(std::int64_t{m.bounds.top} + m.bounds.height - scaled(32, m.scale_factor)),
        size, size};
}

std::optional<TraySnapshot> SimTray::tray_state(std::string_view id) const {
    // Must come before the lock: tray_rect locks the same non-recursive mutex. Its result is also
    // empty when there is no monitor, and then no snapshot is given even for a known icon.
    auto rect = tray_rect(id);
    std::lock_guard lock(mutex_);
    auto it = icons_.find(id);
    if (it == icons_.end() || !rect) return std::nullopt;
    const auto& d = it->second.definition;
    return TraySnapshot{
        d.id, d.tooltip, d.icon.width, d.icon.height, d.menu, d.show_menu_on_left_click, it->second.menu_open,
        *rect};
}

ShellResult<void> SimTray::click_tray(std::string_view id, TrayIconEvent event) {
    std::function<void(const TrayIconEvent&)> handler;
    {
        std::lock_guard lock(mutex_);
        auto it = icons_.find(id);
        if (it == icons_.end()) return std::unexpected(no_icon(id));
        Icon& icon = it->second;
        handler = icon.definition.on_icon_event;
        // The menu opens when the button is released, not when it goes down. Further clicks leave
        // it open; only choose_tray_item clears the flag.
        if (event.kind == TrayEventKind::Click && event.state == ButtonState::Up &&
            (event.button == MouseButton::Right ||
             (event.button == MouseButton::Left && icon.definition.show_menu_on_left_click)))
            icon.menu_open = true;
    }
    if (handler) boost::asio::post(main_, [handler = std::move(handler), event] { handler(event); });
    return {};
}

ShellResult<void> SimTray::choose_tray_item(std::string_view id, std::string_view item_id) {
    std::function<void(std::string_view)> handler;
    {
        std::lock_guard lock(mutex_);
        auto it = icons_.find(id);
        if (it == icons_.end()) return std::unexpected(no_icon(id));
        Icon& icon = it->second;
        const auto& menu = icon.definition.menu;
        // An unknown item is refused before the flag is touched, so the menu stays as it was.
        // Whether the menu is open is not checked.
        if (std::ranges::find(menu, item_id, &TrayMenuItem::id) == menu.end())
            return std::unexpected(
                ShellError(shell_error::Refused{"the tray menu has no item " + std::string(item_id)}));
        icon.menu_open = false;
        handler = icon.definition.on_menu_item;
    }
    // The item id is copied into the task because the caller's view may no longer be valid when
    // the handler runs.
    if (handler)
        boost::asio::post(main_,
                          [handler = std::move(handler), item = std::string(item_id)] { handler(item); });
    return {};
}

}  // namespace ostrel::desktop::shell
