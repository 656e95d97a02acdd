/*
 * Answers mouse button, hit-test, root window, extended style and backdrop calls from the
 * simulated desktop's model. Each method does its work inside a single access to that model, so a
 * lookup and the change that follows it belong together. The system calls are counted in the
 * journal before they look at their arguments, so a failing call is counted too. The two setters
 * can also fail through a scripted fault.
 */
#include "ostrel-platform-windows/sim/sim_surfaces.hpp"

#include <fmt/format.h>

namespace ostrel::platform::sim {
namespace {

// Both bits are required: a window that is only layered still catches the mouse.
constexpr std::uint32_t kClickThrough = win::ex_style::kLayered | win::ex_style::kTransparent;

// The right and bottom edges lie outside: a span from 0 to 100 holds 99 but not 100, so windows
// side by side never share a point.
bool holds(const Rect& rect, win::Point p) {
    return p.x >= rect.left && p.x < rect.right && p.y >= rect.top && p.y < rect.bottom;
}

}  // namespace

std::optional<win::SystemBackdrop> SimSurfaces::backdrop(win::Hwnd window) const {
    return desktop_.access([&](SimModel& m) -> std::optional<win::SystemBackdrop> {
        auto it = m.surfaces.backdrops.find(window);
        if (it == m.surfaces.backdrops.end()) return std::nullopt;
        return it->second;
    });
}

std::int16_t SimSurfaces::async_key_state(std::int32_t virtual_key) const {
    return desktop_.access([&](SimModel& m) -> std::int16_t {
        m.journal.count(call::kGetAsyncKeyState);
        // Stays zero for any other key, which then reads as not pressed.
        std::uint32_t bit = 0;
        if (virtual_key == win::kVkLButton) bit = mouse_button::kLeft;
        if (virtual_key == win::kVkRButton) bit = mouse_button::kRight;
        if (virtual_key == win::kVkMButton) bit = mouse_button::kMiddle;
        return (m.desktop.cursor.buttons & bit) != 0 ? static_cast<std::int16_t>(0x8000) : std::int16_t{0};
    });
}

std::optional<win::Hwnd> SimSurfaces::window_from_point(win::Point point) const {
    return desktop_.access([&](SimModel& m) -> std::optional<win::Hwnd> {
        m.journal.count(call::kWindowFromPoint);
        for (Hwnd handle : m.desktop.z_order) {
            const SimWindow* w = m.desktop.find(handle);
            if (!w || !w->visible || w->iconic || (w->ex_style & kClickThrough) == kClickThrough) continue;
            if (holds(w->rect, point)) return handle;
        }
        return std::nullopt;
    });
}

std::optional<win::Hwnd> SimSurfaces::root_ancestor(win::Hwnd window) const {
    // Every window here is top-level: an owned window is its own root.
    return desktop_.access([&](SimModel& m) -> std::optional<win::Hwnd> {
        m.journal.count(call::kGetAncestor);
        if (!m.desktop.find(window)) return std::nullopt;
        return window;
    });
}

std::uint32_t SimSurfaces::set_ex_style(win::Hwnd window, std::uint32_t style) const {
    return desktop_.access([&](SimModel& m) -> std::uint32_t {
        m.journal.count(call::kSetWindowLongPtr);
        SimWindow* w = m.desktop.find(window);
        // The window is looked up first, so a call on an unknown window does not use up a scripted
        // fault.
        if (!w || m.faults.take(call::kSetWindowLongPtr, window)) return 0;
        m.journal.write(fmt::format("SetWindowLongPtrW({:#x}, GWL_EXSTYLE, {:#x})", window, style));
        const std::uint32_t before = w->ex_style;
        // The topmost bit is carried over from the old style: leaving it out of the new one does
        // not lower a topmost window, and setting it does not raise another.
        w->ex_style = (style & ~win::ex_style::kTopmost) | (before & win::ex_style::kTopmost);
        return before;
    });
}

bool SimSurfaces::set_system_backdrop(win::Hwnd window, win::SystemBackdrop backdrop) const {
    return desktop_.access([&](SimModel& m) {
        m.journal.count(call::kDwmSetWindowAttribute);
        if (!m.desktop.find(window) || m.faults.take(call::kDwmSetWindowAttribute, window)) return false;
        m.surfaces.backdrops.insert_or_assign(window, backdrop);
        return true;
    });
}

}  // namespace ostrel::platform::sim
