#pragma once
// The floating windows' calls on Windows itself: user32's key state, hit testing and window styles,
// and DWM's backdrop attribute, each call the one the interface names.
#include "ostrel-platform-windows/win/surface_system.hpp"

namespace ostrel::platform::win32 {

class Win32Surfaces final : public win::SurfaceSystem {
public:
    std::int16_t async_key_state(std::int32_t virtual_key) const override;
    std::optional<win::Hwnd> window_from_point(win::Point point) const override;
    std::optional<win::Hwnd> root_ancestor(win::Hwnd window) const override;
    std::uint32_t set_ex_style(win::Hwnd window, std::uint32_t style) const override;
    bool set_system_backdrop(win::Hwnd window, win::SystemBackdrop backdrop) const override;
};

}  // namespace ostrel::platform::win32
