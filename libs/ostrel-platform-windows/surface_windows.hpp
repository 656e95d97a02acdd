#pragma once
// What the program's floating windows ask of Windows directly, rather than through the engine's
// operations: the mouse buttons and the window under the pointer, letting the mouse through or taking
// it, the tool-window and non-activating styles, topmost, the system backdrop, bounds in one call,
// keeping a window just above the desktop, and whether a full-screen program or another program's
// window is in front. Every call drops its own failure except where an answer says otherwise.
#include <cstdint>
#include <optional>

#include "ostrel-platform-windows/systems.hpp"

namespace ostrel::platform {

// Mouse buttons held, as bits.
namespace mouse {
inline constexpr std::uint32_t kLeft = 0x1;
inline constexpr std::uint32_t kRight = 0x2;
inline constexpr std::uint32_t kMiddle = 0x4;
}  // namespace mouse

class SurfaceWindows {
public:
    SurfaceWindows(const win::WindowSystem& windows, const win::SurfaceSystem& surfaces,
                   const win::ProcessSystem& processes, const win::UiSystem& ui)
        : windows_(windows), surfaces_(surfaces), processes_(processes), ui_(ui) {}
    explicit SurfaceWindows(const Systems& systems)
        : SurfaceWindows(systems.windows, systems.surfaces, systems.processes, systems.ui) {}

    // The pointer in physical screen pixels; none when it cannot be read.
    std::optional<win::Point> cursor() const;

    // The left, right and middle buttons that are down now (GetAsyncKeyState's high bit).
    std::uint32_t mouse_buttons() const;
    // The root of the window under the point; none over nothing.
    std::optional<win::Hwnd> root_window_at(win::Point point) const;
    std::optional<win::Rect> window_rect(win::Hwnd window) const;
    bool is_visible(win::Hwnd window) const;
    std::optional<win::Hwnd> foreground_window() const;
    // Brings the window to the front; false when Windows refused.
    bool bring_to_front(win::Hwnd window) const;
    bool exists(win::Hwnd window) const;

    // Lets the mouse through (layered and transparent both set) or takes it (both cleared); writes the
    // style only when it is not as wanted. True when it wrote.
    bool set_click_through(win::Hwnd window, bool through) const;
    // The tool-window style without the taskbar's: when that changes the style, the window is hidden,
    // restyled and shown again without being activated.
    void apply_tool_window_style(win::Hwnd window) const;
    // Adds the non-activating style when it is missing.
    void set_no_activate(win::Hwnd window) const;
    // Writes the style without the non-activating bit, even when it is already clear.
    void clear_no_activate(win::Hwnd window) const;
    void clear_system_backdrop(win::Hwnd window) const;
    void set_topmost(win::Hwnd window, bool topmost) const;
    // Position and physical size in one call, neither activating the window nor changing its z-order.
    bool set_window_bounds(win::Hwnd window, std::int32_t x, std::int32_t y, std::int32_t width,
                           std::int32_t height) const;
    // Keeps a visible, non-activating window directly above the desktop icons' host.
    void place_above_desktop(win::Hwnd window) const;
    // Whether the foreground window covers its whole monitor; the taskbar and the desktop never do.
    bool full_screen_in_front() const;
    // A live, visible, not cloaked window of another process.
    bool is_other_program_window(std::optional<win::Hwnd> window) const;

private:
    const win::WindowSystem& windows_;
    const win::SurfaceSystem& surfaces_;
    const win::ProcessSystem& processes_;
    const win::UiSystem& ui_;
};

}  // namespace ostrel::platform
