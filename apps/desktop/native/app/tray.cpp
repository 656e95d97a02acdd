/*
 * Puts the program's icon in the tray and turns its clicks and menu choices into opening the home
 * window, opening the pad or ending the program. One item table feeds the menu both when the icon
 * is built and when it is relabelled. The menu handler matches the same ids as plain text, so an
 * id changed in the table must change there too. The handlers stay registered after the build
 * returns, so the shell and storage they refer to must live as long as the icon can call them.
 */
#include "app/tray.hpp"

#include <cmath>

#include "app/home_window.hpp"
#include "app/platform_services.hpp"
#include "app/texts.hpp"
#include "app/window_events.hpp"
#include "ostrel-core/support/try.hpp"
#include "pad_entry/pad_entry.hpp"
#include "process/fatal.hpp"
#include "process/ui_locale.hpp"

namespace ostrel::desktop {
namespace {

constexpr std::uint32_t kTrayIconBase = 16;

struct TrayItem {
    std::string_view id;
    const TextRow& label;
};
// The menu shows the items in this order.
constexpr TrayItem kTrayItems[] = {
    {"open", app_texts::kTrayOpen},
    {"settings", app_texts::kTraySettings},
    {"pad", app_texts::kTrayPad},
    {"quit", app_texts::kTrayQuit},
};

// Asks the drawer to close, then brings up the home.
void open_home(const Home& home) {
    (void)home.shell.emit_to("popup", kSurfaceCloseRequestedEvent, "null");
    // This runs even when the close request could not be sent, since that result is dropped.
    open_main_window_with_intent(home, intent::Home{});
}

}  // namespace

std::uint32_t tray_icon_size(const std::optional<shell::MonitorInfo>& primary) {
    // Rounding NaN or infinity gives no usable number, so both are turned away first. Below, 0.5
    // is raised to 1 and gives 16, while 1.25 gives 20.
    if (!primary || !std::isfinite(primary->scale_factor)) return kTrayIconBase;
    return static_cast<std::uint32_t>(std::lround(std::max(primary->scale_factor, 1.0) * kTrayIconBase));
}

std::vector<shell::TrayMenuItem> build_tray_menu(core::NamedLock<storage::Database>& storage) {
    // One reading of the language for the whole menu, so its items never mix the two.
    const bool english = read_ui_locale(storage) == "en";
    std::vector<shell::TrayMenuItem> menu;
    for (const TrayItem& item : kTrayItems)
        menu.push_back({std::string(item.id), std::string(in_language(item.label, english))});
    return menu;
}

shell::ShellResult<void> build_tray(const Home& home, const Surfaces& surfaces) {
    shell::TrayDefinition tray;
    tray.id = kTrayId;
    tray.tooltip = kTrayTooltip;
    auto icon = home.platform.load_program_icon_rgba(tray_icon_size(home.shell.primary_monitor()));
    if (icon) {
        tray.icon = std::move(*icon);
    } else {
        // The second choice is the icon in the shell's context, which may be null; the built-in
        // default comes last, so the tray definition gets a picture in each case.
        const config::RgbaImage* fallback = home.shell.context().default_window_icon;
        tray.icon = fallback ? *fallback : config::default_window_icon();
    }
    tray.menu = build_tray_menu(home.storage);
    tray.show_menu_on_left_click = false;
    // Home and Surfaces are captured by value because the handler runs after this call, when the
    // caller's objects may be gone.
    tray.on_menu_item = [home, surfaces](std::string_view id) { on_tray_menu_event(home, surfaces, id); };
    tray.on_icon_event = [home](const shell::TrayIconEvent& event) { on_tray_icon_event(home, event); };
    return home.shell.create_tray(std::move(tray));
}

shell::ShellResult<void> relabel_tray(shell::Shell& shell, core::NamedLock<storage::Database>& storage) {
    if (!shell.has_tray(kTrayId)) return {};
    // Only the labels change: the ids stay the same, so the handlers given at the build still
    // match. A failure here returns at once and leaves the tooltip as it was.
    OSTREL_TRY_VOID(shell.set_tray_menu(kTrayId, build_tray_menu(storage)));
    return shell.set_tray_tooltip(kTrayId, std::string(kTrayTooltip));
}

bool cursor_on_tray_icon(shell::Shell& shell) {
    const auto rect = shell.tray_rect(kTrayId);
    return rect && rect->contains(shell.cursor_position());
}

void on_tray_menu_event(const Home& home, const Surfaces& surfaces, std::string_view item_id) {
    if (item_id == "open") {
        open_home(home);
    } else if (item_id == "settings") {
        open_main_window_with_intent(home, intent::Settings{});
    } else if (item_id == "pad") {
        (void)open_popup_pad(surfaces, false);
    } else if (item_id == "quit") {
        home.shell.exit(kExitNormal);
    }
}

void on_tray_icon_event(const Home& home, const shell::TrayIconEvent& event) {
    // A press and its release arrive as separate events; acting on the release alone opens the
    // home once per click.
    if (event.kind == shell::TrayEventKind::Click && event.button == shell::MouseButton::Left &&
        event.state == shell::ButtonState::Up)
        open_home(home);
}

}  // namespace ostrel::desktop
