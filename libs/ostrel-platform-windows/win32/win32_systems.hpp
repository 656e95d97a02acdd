#pragma once
// Every family over the system itself, ready to hand to the platform logic: the Windows twin of
// sim::SimSystems.
#include "ostrel-core/support/clock.hpp"
#include "ostrel-platform-windows/sim/sim_systems.hpp"
#include "ostrel-platform-windows/systems.hpp"
#include "ostrel-platform-windows/win/local_http_system.hpp"
#include "ostrel-platform-windows/win/local_imaging_system.hpp"
#include "ostrel-platform-windows/win32/win32_clipboard.hpp"
#include "ostrel-platform-windows/win32/win32_display_config.hpp"
#include "ostrel-platform-windows/win32/win32_gdi.hpp"
#include "ostrel-platform-windows/win32/win32_input.hpp"
#include "ostrel-platform-windows/win32/win32_ui.hpp"
#include "ostrel-platform-windows/win32/win32_window_system.hpp"

namespace ostrel::platform::win32 {

struct Win32Systems {
    Win32Systems() = default;
    Win32Systems(const Win32Systems&) = delete;
    Win32Systems& operator=(const Win32Systems&) = delete;

    // The families, with the given file system, clock and sleeper.
    Systems systems(const win::FileSystem& files, const core::Clock& clock, core::Sleeper& sleeper) const {
        return Systems{
            .windows = windows,
            .processes = not_yet_.processes,
            .input = input,
            .shell = not_yet_.shell,
            .com = not_yet_.com,
            .clipboard = clipboard,
            .toasts = not_yet_.toasts,
            .registry = not_yet_.registry,
            .package = not_yet_.package,
            .files = files,
            .http = http,
            .imaging = imaging,
            .audio = not_yet_.audio,
            .wmi = not_yet_.wmi,
            .monitor_config = not_yet_.monitor_config,
            .display_config = display_config,
            .threads = not_yet_.threads,
            .gdi = gdi,
            .session = not_yet_.session,
            .ui = ui,
            .surfaces = not_yet_.surfaces,
            .clock = clock,
            .sleeper = sleeper,
        };
    }

    Win32WindowSystem windows;
    Win32Input input;
    Win32Clipboard clipboard;
    win::LocalHttpSystem http;
    win::LocalImagingSystem imaging;
    Win32DisplayConfig display_config;
    Win32Gdi gdi;
    Win32Ui ui;

private:
    // The families whose Win32 forms are still to come answer from a simulated desktop of their own,
    // so that `systems` is whole meanwhile; each leaves as its Win32 form arrives.
    sim::SimDesktop not_yet_desktop_{core::system_clock()};
    sim::SimSystems not_yet_{not_yet_desktop_};
};

}  // namespace ostrel::platform::win32
