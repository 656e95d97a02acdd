#pragma once
// What the floating surfaces ask of the frame: the web views' memory target, through the program's
// platform services, and whether the pointer lies on the tray icon.
#include "app/platform_services.hpp"
#include "shell/shell.hpp"
#include "surfaces/surface_state.hpp"

namespace ostrel::desktop {

class FrameSurfaceHost final : public SurfaceHost {
public:
    // Both outlive the host.
    FrameSurfaceHost(shell::Shell& shell, const PlatformServices& platform)
        : shell_(shell), platform_(platform) {}

    void set_webview_memory_target(bool low) const override;
    bool cursor_on_tray_icon() const override;

private:
    shell::Shell& shell_;
    const PlatformServices& platform_;
};

}  // namespace ostrel::desktop
