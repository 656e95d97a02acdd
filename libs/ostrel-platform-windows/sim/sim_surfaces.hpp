#pragma once
// The floating windows' calls over the simulated desktop: the mouse buttons are the desktop's cursor
// buttons; the window under a point is the topmost visible, not minimised window whose rectangle holds
// it, passing over a window that lets the mouse through (layered and transparent), as Windows does.
#include <optional>
#include <string_view>

#include "ostrel-platform-windows/sim/sim_desktop.hpp"
#include "ostrel-platform-windows/win/surface_system.hpp"

namespace ostrel::platform::sim {

namespace call {
inline constexpr std::string_view kGetAsyncKeyState = "GetAsyncKeyState";
inline constexpr std::string_view kWindowFromPoint = "WindowFromPoint";
inline constexpr std::string_view kGetAncestor = "GetAncestor";
inline constexpr std::string_view kSetWindowLongPtr = "SetWindowLongPtrW";  // subject: the window
inline constexpr std::string_view kDwmSetWindowAttribute = "DwmSetWindowAttribute";
}  // namespace call

class SimSurfaces final : public win::SurfaceSystem {
public:
    explicit SimSurfaces(const SimDesktop& desktop) : desktop_(desktop) {}

    // The backdrop a window was given; none when it was never set.
    std::optional<win::SystemBackdrop> backdrop(win::Hwnd window) const;

    std::int16_t async_key_state(std::int32_t virtual_key) const override;
    std::optional<win::Hwnd> window_from_point(win::Point point) const override;
    std::optional<win::Hwnd> root_ancestor(win::Hwnd window) const override;
    std::uint32_t set_ex_style(win::Hwnd window, std::uint32_t style) const override;
    bool set_system_backdrop(win::Hwnd window, win::SystemBackdrop backdrop) const override;

private:
    const SimDesktop& desktop_;
};

}  // namespace ostrel::platform::sim
