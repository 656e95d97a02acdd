#pragma once
// The two standing switches of the floating surfaces and the windows that follow them: the panel (the
// pad on the desktop), shown unless `panel_visible` is exactly "off", and the edge handle (the bar
// window while the bar is not summoned), on only when `edge_handle_v1` is exactly "on" and hidden
// over a full-screen program unless the bar is pinned. A failed read counts as the default. Neither
// storage lock nor surface lock is held while a window is shown, hidden or placed.
#include <string_view>

#include "ostrel-storage/error.hpp"
#include "surfaces/surface_settings.hpp"
#include "surfaces/surface_state.hpp"

namespace ostrel::desktop {

inline constexpr std::string_view kPanelVisibilityEvent = "ostrel://panel-visibility";
inline constexpr std::string_view kPanelChangedEvent = "ostrel://panel-changed";
inline constexpr std::string_view kHandleShownEvent = "ostrel://handle-shown";

bool load_panel_visible(const Surfaces& surfaces);
bool load_edge_handle(const Surfaces& surfaces);
// Writes "on" or "off" under the key.
storage::StorageResult<void> store_switch_setting(const Surfaces& surfaces, std::string_view key, bool on);

// Shows the panel, placed and styled, when it should be shown and is hidden, or hides it in the other
// case; tells every window only when it changed anything.
void apply_panel_visibility(const Surfaces& surfaces);
// Brings the bar window in line with the handle, unless the bar is summoned or collapsed or the handle
// is off, and tells the bar whether it shows. Without a record, the settings are read once for it.
void update_edge_handle(const Surfaces& surfaces);
void update_edge_handle(const Surfaces& surfaces, const SurfaceSettings& settings);

}  // namespace ostrel::desktop
