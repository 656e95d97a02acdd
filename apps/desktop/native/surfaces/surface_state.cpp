/*
 * Keeps the drag state and the reported rectangle of each floating window in one locked list. The
 * methods lock, look the entry up by label, then change or copy it, and the guard lets go on
 * return. Callers act on the returned copy or flag afterwards, outside the lock.
 */
#include "surfaces/surface_state.hpp"

#include <algorithm>

#include "process/locks.hpp"

namespace ostrel::desktop {
namespace {

// The pointer goes into the vector's own storage, so it is valid only while the caller holds the
// lock: refilling the registry replaces the elements.
SurfaceEntry* find_surface(std::vector<SurfaceEntry>& surfaces, std::string_view label) {
    auto it = std::ranges::find(surfaces, label, &SurfaceEntry::label);
    return it == surfaces.end() ? nullptr : &*it;
}

}  // namespace

bool SurfaceState::is_surface_held(std::string_view label) {
    auto registry = take_lock(surfaces);
    const SurfaceEntry* entry = find_surface(*registry, label);
    return entry && entry->held;
}

bool SurfaceState::record_surface_hit_rect(std::string_view label, HitRect rect) {
    auto registry = take_lock(surfaces);
    SurfaceEntry* entry = find_surface(*registry, label);
    if (!entry) return false;
    // Only the desktop pad is placed by its reported rectangle; the others just keep theirs.
    const bool place_again = label == "panel" && !entry->held && entry->hit_rect != rect && !rect.is_empty();
    // Stored after the comparison, which needs the old value, and stored even when empty or held.
    // So after {50, 20, 50, 300}, a report of {10, 20, 110, 220} counts as changed.
    entry->hit_rect = rect;
    return place_again;
}

void SurfaceState::grab_surface(std::string_view label, GrabOrigin origin) {
    auto registry = take_lock(surfaces);
    if (SurfaceEntry* entry = find_surface(*registry, label)) {
        entry->held = true;
        entry->grab_origin = origin;
    }
}

void SurfaceState::mark_surface_held(std::string_view label) {
    auto registry = take_lock(surfaces);
    // An origin from an earlier grab stays as it is; only a release clears it.
    if (SurfaceEntry* entry = find_surface(*registry, label)) entry->held = true;
}

void SurfaceState::release_surface(std::string_view label) {
    auto registry = take_lock(surfaces);
    if (SurfaceEntry* entry = find_surface(*registry, label)) {
        entry->held = false;
        entry->grab_origin.reset();
    }
}

std::optional<SurfaceEntry> SurfaceState::entry(std::string_view label) {
    auto registry = take_lock(surfaces);
    const SurfaceEntry* entry = find_surface(*registry, label);
    if (!entry) return std::nullopt;
    return *entry;
}

}  // namespace ostrel::desktop
