/*
 * Turns stored text settings into the typed record that window placement and visibility follow.
 * Single reads go through one helper that folds failure into absence, and the comparisons then
 * turn absence into each default. The record is built in one hold of the storage lock, so its
 * seven values belong together.
 */
#include "surfaces/surface_settings.hpp"

#include "ostrel-storage/settings.hpp"
#include "process/locks.hpp"

namespace ostrel::desktop {
namespace {

std::optional<std::string> read_text(storage::Database& db, std::string_view key) {
    auto value = storage::read_setting(db, key);
    if (!value) return std::nullopt;
    // A failed read has already become none above, so callers handle one kind of absence and one
    // bad key leaves the others unaffected.
    return std::move(*value);
}

}  // namespace

std::optional<Spot> read_stored_spot(storage::Database& db, std::string_view label) {
    const auto stored = read_text(db, spot_key(label));
    return stored ? parse_spot(*stored) : std::nullopt;
}

std::optional<Spot> stored_spot(const Surfaces& surfaces, const SurfaceSettings& settings,
                                std::string_view label) {
    if (label == "bar") return settings.bar_spot;
    if (label == "panel") return settings.panel_spot;
    if (label == "popup") return settings.popup_spot;
    // The guard is a temporary that lives until the full expression ends, so the read and the
    // parse both finish under the lock.
    return read_stored_spot(*take_lock(surfaces.storage), label);
}

std::string spot_key(std::string_view label) { return std::string(label) + "_spot"; }

SurfaceSettings read_surface_settings(storage::Database& db) {
    SurfaceSettings settings;
    // An empty optional equals no string, so an absent value gives true with != "off" and false
    // with == "on", which are the defaults.
    settings.panel_visible = read_text(db, kPanelVisibleKey) != "off";
    settings.edge_handle = read_text(db, kEdgeHandleKey) == "on";
    settings.quickbar_pinned = read_text(db, kQuickbarPinnedKey) != "off";
    settings.bar_default_edge = read_text(db, kBarPlacementKey) == "top" ? Edge::Top : Edge::Right;
    settings.bar_spot = read_stored_spot(db, "bar");
    settings.panel_spot = read_stored_spot(db, "panel");
    settings.popup_spot = read_stored_spot(db, "popup");
    return settings;
}

SurfaceSettings load_surface_settings(const Surfaces& surfaces) {
    return read_surface_settings(*take_lock(surfaces.storage));
}

}  // namespace ostrel::desktop
