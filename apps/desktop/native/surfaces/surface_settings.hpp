#pragma once
// The stored choices the floating surfaces follow: the panel's and the edge handle's switches, the
// bar's pinning, its default side and the two remembered spots. One operation reads them once, in one
// hold of "storage lock", and places and shows its windows from that record: a key whose read fails
// counts as its default, alone.
#include <optional>
#include <string>
#include <string_view>

#include "ostrel-storage/database.hpp"
#include "surfaces/placement.hpp"
#include "surfaces/surface_state.hpp"

namespace ostrel::desktop {

inline constexpr std::string_view kPanelVisibleKey = "panel_visible";
inline constexpr std::string_view kEdgeHandleKey = "edge_handle_v1";
inline constexpr std::string_view kQuickbarPinnedKey = "quickbar_pinned_v1";
inline constexpr std::string_view kBarPlacementKey = "bar_placement";

// The label followed by "_spot".
std::string spot_key(std::string_view label);

struct SurfaceSettings {
    // Shown unless `panel_visible` is exactly "off".
    bool panel_visible = true;
    // On only when `edge_handle_v1` is exactly "on".
    bool edge_handle = false;
    // Pinned unless `quickbar_pinned_v1` is exactly "off".
    bool quickbar_pinned = true;
    // The bar's side without a spot: the top when `bar_placement` is exactly "top", else the right.
    Edge bar_default_edge = Edge::Right;
    // The spots as stored; none when absent, unreadable or not a spot.
    std::optional<Spot> bar_spot;
    std::optional<Spot> panel_spot;
    std::optional<Spot> popup_spot;
    friend bool operator==(const SurfaceSettings&, const SurfaceSettings&) = default;
};

// The record from the library; the caller holds "storage lock".
SurfaceSettings read_surface_settings(storage::Database& db);
// The record under "storage lock".
SurfaceSettings load_surface_settings(const Surfaces& surfaces);

// The spot stored for `label`; none when absent, unreadable or not a spot. The caller holds the lock.
std::optional<Spot> read_stored_spot(storage::Database& db, std::string_view label);
// The record's spot of the bar, the panel or the drawer; any other label's is read under the lock.
std::optional<Spot> stored_spot(const Surfaces& surfaces, const SurfaceSettings& settings,
                                std::string_view label);

}  // namespace ostrel::desktop
