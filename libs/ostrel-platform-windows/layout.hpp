#pragma once
// Moving and sizing windows: an app's windows back to saved places, one window to a fixed area of its
// monitor, the pad that lives on the desktop kept just above the desktop icons, the full-screen check,
// and bringing a window to the front.
#include <cstdint>
#include <optional>
#include <span>

#include "ostrel-engine/platform_ops.hpp"
#include "ostrel-platform-windows/systems.hpp"

namespace ostrel::platform {

struct AbsoluteRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool operator==(const AbsoluteRect&) const = default;
};

// The app's windows in z-order paired with the placements in order, placed from the last pair to the
// first so the first ends on top. A window maximised where it should be maximised is left alone.
engine::PlatformResult<engine::PlacementCounts> place_window(
    const Systems& systems, const engine::ResolvedApp& app,
    std::span<const core::WindowPlacement> placements);

// A placement (relative to the work area) as an absolute rectangle inside the work area: a window that
// fits keeps its size and offset, a larger one is cut to the area, one that sticks out is pushed back.
AbsoluteRect clamp_placement(const engine::MonitorRect& work_area, const core::WindowPlacement& placement);

// The preset's area of the work area of the monitor nearest the window; the monitor index is accepted
// and not used.
engine::PlatformResult<void> apply_window_preset(const win::WindowSystem& windows, win::Hwnd window,
                                                 core::WindowPreset preset,
                                                 std::optional<std::uint8_t> monitor);

// Keeps a visible, non-activating window directly above the desktop icons' host; never fails.
void place_above_desktop(const win::WindowSystem& windows, win::Hwnd window);

// Whether the foreground window covers its whole monitor (a full-screen program in front).
bool read_foreground_window(const win::WindowSystem& windows);

// Restores a minimised window, then asks for the foreground.
engine::PlatformResult<void> bring_window_to_front(const win::WindowSystem& windows, win::Hwnd window);

}  // namespace ostrel::platform
