#include "app/surfaces.hpp"

#include <array>

#include "app/tray.hpp"
#include "ostrel-storage/settings.hpp"

namespace ostrel::desktop {

void register_surface_windows(const App& app) {
    static constexpr std::array<std::string_view, 3> kSurfaces{"bar", "panel", "popup"};
    auto registry = take_lock(app.state.surfaces);
    registry->clear();
    for (std::string_view label : kSurfaces) {
        if (!app.shell.has_window(label)) continue;
        const auto handle = app.shell.native_handle(label);
        if (!handle) continue;
        SurfaceEntry entry;
        entry.label = label;
        entry.window_handle = *handle;
        registry->push_back(std::move(entry));
    }
}

bool load_quickbar_pinned(const App& app) {
    auto value = storage::read_setting(*take_lock(*app.state.storage), kQuickbarPinnedKey);
    return !(value && *value == "off");
}

bool cursor_on_tray_icon(const App& app) {
    const auto rect = app.shell.tray_rect(kTrayId);
    return rect && rect->contains(app.shell.cursor_position());
}

}  // namespace ostrel::desktop
