/*
 * Places, sizes and orders windows through the window system the caller passes in, keeping no
 * state between calls. Saved placements and presets become rectangles worked out in 64 bits and
 * narrowed to 32 bits at the end. A window that must leave its minimised state is shown before it
 * is moved. Failed moves go through one shared check that decides whether to stop, except for the
 * desktop pad, where every failure is dropped.
 */
#include "ostrel-platform-windows/layout.hpp"

#include <algorithm>
#include <limits>

#include "ostrel-core/support/try.hpp"
#include "ostrel-platform-windows/apps.hpp"
#include "ostrel-platform-windows/window.hpp"

namespace ostrel::platform {
namespace {

namespace pe = engine::platform_error;
namespace op = engine::operation_text;

// The longest name compared with a class_name result is Shell_TrayWnd, 13 characters, so this
// leaves ample room.
constexpr std::int32_t kClassNameCapacity = 64;

// Clamped to [lo, hi] in a wide type; an empty range (a work area under one pixel) gives `lo`, where
// std::clamp would have no defined answer.
std::int64_t clamp_to(std::int64_t value, std::int64_t lo, std::int64_t hi) {
    // The lower bound is applied last, so it wins when the range is empty: value 15 in [10, 9]
    // becomes 9, then 10.
    return std::max(lo, std::min(value, hi));
}

// Saturates at the 32-bit limits, where a bare cast would wrap to the opposite side of the
// desktop.
std::int32_t narrow(std::int64_t value) {
    return static_cast<std::int32_t>(
        clamp_to(value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// The pointer refers into the caller's list and is valid only as long as that list. Null means no
// monitor has this index.
const engine::MonitorRect* monitor_with_index(std::span<const engine::MonitorRect> monitors,
                                              std::uint8_t index) {
    for (const engine::MonitorRect& m : monitors)
        if (m.index == index) return &m;
    return nullptr;
}

// A failed move that left a Windows error code stops; one without a code counts as done.
engine::PlatformResult<void> moved_or_error(std::expected<void, win::Win32Error> moved,
                                            std::string_view operation) {
    // The error may be read only when there is no value, which the order of the two tests ensures.
    if (moved || moved.error() == win::kErrorSuccess) return {};
    return std::unexpected(platform_error_from_hresult(win::hresult_from_win32(moved.error()), operation));
}

bool is_topmost(const win::WindowSystem& ws, win::Hwnd window) {
    return (ws.ex_style(window) & win::ex_style::kTopmost) != 0;
}

// Several windows can have the class WorkerW, so the icon view child picks out the right one. A
// failed enumeration gives the same empty answer as no match.
std::optional<win::Hwnd> find_desktop_worker(const win::WindowSystem& ws) {
    const auto windows = ws.enum_windows();
    if (!windows) return std::nullopt;
    for (const win::Hwnd h : *windows)
        if (ws.class_name(h, kClassNameCapacity) == u"WorkerW" &&
            ws.find_child_window(h, u"SHELLDLL_DefView"))
            return h;
    return std::nullopt;
}

// The window that holds the desktop icons: Progman with its icon view, else the WorkerW that took it.
std::optional<win::Hwnd> find_desktop_host(const win::WindowSystem& ws) {
    const auto progman = ws.find_window(u"Progman");
    // Without a Progman the search ends here, and WorkerW windows are not tried.
    if (!progman) return std::nullopt;
    if (ws.find_child_window(*progman, u"SHELLDLL_DefView")) return progman;
    return find_desktop_worker(ws);
}

}  // namespace

// The size is settled first because the furthest allowed position depends on it. In an area 1920
// wide at x 0, a window 800 wide at offset 1800 can start no further right than 1920 - 800 = 1120.
AbsoluteRect clamp_placement(const engine::MonitorRect& m, const core::WindowPlacement& p) {
    const auto side = [](std::int32_t wanted, std::int32_t available) -> std::int64_t {
        // A zero or negative size becomes one pixel, and so does any size in an area with no room,
        // so the result is never empty.
        if (wanted <= 0) return 1;
        return std::min<std::int64_t>(wanted, std::max<std::int32_t>(available, 1));
    };
    const std::int64_t width = side(p.width, m.width);
    const std::int64_t height = side(p.height, m.height);
    // Widening before the addition matters: two 32-bit values near the maximum would overflow
    // before the clamp could act.
    const std::int64_t x = clamp_to(std::int64_t{m.x} + p.x, m.x, std::int64_t{m.x} + m.width - width);
    const std::int64_t y = clamp_to(std::int64_t{m.y} + p.y, m.y, std::int64_t{m.y} + m.height - height);
    return AbsoluteRect{narrow(x), narrow(y), narrow(width), narrow(height)};
}

engine::PlatformResult<engine::PlacementCounts> place_window(
    const Systems& systems, const engine::ResolvedApp& app,
    std::span<const core::WindowPlacement> placements) {
    const win::WindowSystem& ws = systems.windows;
    OSTREL_TRY(monitors, enumerate_monitors(ws));
    // The fallback below takes the first monitor, so an empty list has to stop here.
    if (monitors.empty())
        return std::unexpected(engine::PlatformError(pe::NotSupported{std::string(op::kPlaceWindows)}));
    const engine::MonitorRect& fallback = monitors.front();
    OSTREL_TRY(usable, usable_windows(systems));
    const std::vector<win::Hwnd> windows = collect_app_windows(app, usable);

    // Windows beyond the last placement are not touched; placements beyond the last window are
    // reported as missing.
    const std::size_t pairs = std::min(placements.size(), windows.size());
    engine::PlacementCounts counts;
    // The first pair is placed last, so it ends on top of the others.
    for (std::size_t i = pairs; i-- > 0;) {
        // The loop test lowers i before the body runs, so two pairs give 1 and then 0, and no
        // pairs give no pass.
        const win::Hwnd window = windows[i];
        const core::WindowPlacement& placement = placements[i];
        const engine::MonitorRect* target = monitor_with_index(monitors, placement.monitor);
        if (!target) target = &fallback;

        // The state is read before anything changes, since the choices below depend on how the
        // window was found.
        const bool iconic = ws.is_iconic(window);
        const bool zoomed = ws.is_zoomed(window);
        const auto now_on = monitor_of_window(ws, window, monitors);
        const bool on_target = now_on && *now_on == *target;
        // Counted as moved although nothing is called, so the window neither flickers nor changes
        // its place in the z-order.
        if (!iconic && zoomed && on_target && placement.maximized) {
            ++counts.moved;
            continue;
        }
        // A placement to be maximised ignores its saved offset and size and takes the whole work
        // area, which puts the window on the target monitor first.
        const AbsoluteRect rect = placement.maximized
                                      ? AbsoluteRect{target->x, target->y, target->width, target->height}
                                      : clamp_placement(*target, placement);
        // Ends the minimised or maximised state without taking the focus. It has to come before
        // the move, or the new rectangle would be applied to a window still in that state.
        if (zoomed || iconic) (void)ws.show_window(window, win::ShowCommand::ShowNoActivate);
        // No kNoZOrder here: each move also raises the window, which is what makes the placing
        // order count. An error returns at once, and windows placed earlier stay where they are.
        OSTREL_TRY_VOID(moved_or_error(ws.set_window_pos(window, win::kHwndTop, rect.x, rect.y, rect.width,
                                                         rect.height, win::swp::kNoActivate),
                                       op::kPlaceWindows));
        // Maximising comes after the move because Windows maximises a window on the monitor it is
        // on.
        if (placement.maximized) (void)ws.show_window(window, win::ShowCommand::Maximize);
        ++counts.moved;
    }
    // The sizes are unsigned, so the subtraction is done only when it cannot wrap.
    if (placements.size() > windows.size())
        counts.missing = static_cast<std::uint32_t>(placements.size() - windows.size());
    return counts;
}

engine::PlatformResult<void> apply_window_preset(
    const win::WindowSystem& ws, win::Hwnd window, core::WindowPreset preset,
    std::optional<std::uint8_t> /*monitor: not used, see the header*/) {
    // A minimised window comes back first; a maximised one is sized as it is.
    if (ws.is_iconic(window)) (void)ws.show_window(window, win::ShowCommand::Restore);
    // No monitor and no monitor info end in the same error. A window restored above stays
    // restored.
    const auto monitor = ws.monitor_from_window(window);
    const auto info = monitor ? ws.monitor_info(*monitor) : std::nullopt;
    if (!info)
        return std::unexpected(engine::PlatformError(pe::NotSupported{std::string(op::kReadDisplayLayout)}));

    const std::int64_t left = info->work.left, top = info->work.top;
    const std::int64_t width = std::int64_t{info->work.right} - info->work.left;
    const std::int64_t height = std::int64_t{info->work.bottom} - info->work.top;
    // Halves by integer division; the remainder goes to the right and bottom parts.
    const std::int64_t hw = width / 2, hh = height / 2;
    struct Area {
        std::int64_t x, y, w, h;
    };
    // Starts as the whole work area, which is already the answer for Full.
    Area area{left, top, width, height};
    switch (preset) {
        case core::WindowPreset::Full:
            break;
        case core::WindowPreset::LeftHalf:
            area = {left, top, hw, height};
            break;
        case core::WindowPreset::RightHalf:
            // Starts where the left half ends and takes the rest: a width of 1921 gives 960 on the
            // left and 961 on the right, with no gap or overlap.
            area = {left + hw, top, width - hw, height};
            break;
        case core::WindowPreset::TopLeft:
            area = {left, top, hw, hh};
            break;
        case core::WindowPreset::TopRight:
            area = {left + hw, top, width - hw, hh};
            break;
        case core::WindowPreset::BottomLeft:
            area = {left, top + hh, hw, height - hh};
            break;
        case core::WindowPreset::BottomRight:
            area = {left + hw, top + hh, width - hw, height - hh};
            break;
    }
    // With kNoZOrder set, kHwndTop has no effect and the window keeps its place in the stack.
    return moved_or_error(
        ws.set_window_pos(window, win::kHwndTop, narrow(area.x), narrow(area.y), narrow(area.w),
                          narrow(area.h), win::swp::kNoZOrder | win::swp::kNoActivate),
        op::kArrangeWindow);
}

void place_above_desktop(const win::WindowSystem& ws, win::Hwnd window) {
    if (!ws.is_window_visible(window) || (ws.ex_style(window) & win::ex_style::kNoActivate) == 0) return;
    // A cloaked state that cannot be read counts as not cloaked.
    if (const auto cloaked = ws.dwm_cloaked(window); cloaked && *cloaked != 0) return;
    if (ws.is_iconic(window)) (void)ws.show_window(window, win::ShowCommand::ShowNoActivate);
    constexpr std::uint32_t kKeepPlace = win::swp::kNoSize | win::swp::kNoMove | win::swp::kNoActivate;
    // A topmost window stays above all ordinary ones, so this must be cleared before it can sit
    // just above the icons.
    if (is_topmost(ws, window)) (void)ws.set_window_pos(window, win::kHwndNoTopmost, 0, 0, 0, 0, kKeepPlace);

    if (const auto host = find_desktop_host(ws)) {
        // Previous is the next window up. If that one is topmost, no ordinary window lies between
        // it and the host, so the top of the ordinary windows is directly above the host.
        const auto above = ws.get_window(*host, win::WindowRelation::Previous);
        if (above == window) return;
        // Directly above the host means after the window above it, unless that one is topmost.
        const win::Hwnd insert_after = above && !is_topmost(ws, *above) ? *above : win::kHwndTop;
        (void)ws.set_window_pos(window, insert_after, 0, 0, 0, 0, kKeepPlace);
        return;
    }
    // Nothing below means the window is already at the bottom, and the call is skipped.
    if (ws.get_window(window, win::WindowRelation::Next))
        (void)ws.set_window_pos(window, win::kHwndBottom, 0, 0, 0, 0, kKeepPlace);
}

bool read_foreground_window(const win::WindowSystem& ws) {
    const auto window = ws.foreground_window();
    if (!window) return false;
    const std::u16string class_name = ws.class_name(*window, kClassNameCapacity);
    // These shell windows can cover a whole monitor with no full-screen program running.
    if (class_name == u"Shell_TrayWnd" || class_name == u"Progman" || class_name == u"WorkerW") return false;
    const auto rect = ws.window_rect(*window);
    if (!rect) return false;
    const auto monitor = ws.monitor_from_window(*window);
    const auto info = monitor ? ws.monitor_info(*monitor) : std::nullopt;
    if (!info) return false;
    // Compared with the full monitor, not the work area, so a maximised window that stops at the
    // taskbar does not count. Overhanging the edges is allowed.
    return rect->left <= info->monitor.left && rect->top <= info->monitor.top &&
           rect->right >= info->monitor.right && rect->bottom >= info->monitor.bottom;
}

engine::PlatformResult<void> bring_window_to_front(const win::WindowSystem& ws, win::Hwnd window) {
    if (ws.is_iconic(window)) (void)ws.show_window(window, win::ShowCommand::Restore);
    // Windows may refuse a change of foreground. The refusal becomes an error, and a window
    // restored above stays restored.
    if (!ws.set_foreground_window(window))
        return std::unexpected(
            engine::PlatformError(pe::PermissionDenied{std::string(op::kBringWindowToFront)}));
    return {};
}

}  // namespace ostrel::platform
