#pragma once
// Every family over the system itself, ready to hand to the platform logic: the Windows twin of
// sim::SimSystems.
#include "ostrel-core/support/clock.hpp"
#include "ostrel-platform-windows/sim/sim_systems.hpp"
#include "ostrel-platform-windows/systems.hpp"
#include "ostrel-platform-windows/win/local_http_system.hpp"
#include "ostrel-platform-windows/win/local_imaging_system.hpp"
#include "ostrel-platform-windows/win32/win32_audio.hpp"
#include "ostrel-platform-windows/win32/win32_clipboard.hpp"
#include "ostrel-platform-windows/win32/win32_com.hpp"
#include "ostrel-platform-windows/win32/win32_display_config.hpp"
#include "ostrel-platform-windows/win32/win32_gdi.hpp"
#include "ostrel-platform-windows/win32/win32_input.hpp"
#include "ostrel-platform-windows/win32/win32_monitor_config.hpp"
#include "ostrel-platform-windows/win32/win32_registry.hpp"
#include "ostrel-platform-windows/win32/win32_session.hpp"
#include "ostrel-platform-windows/win32/win32_threads.hpp"
#include "ostrel-platform-windows/win32/win32_ui.hpp"
#include "ostrel-platform-windows/win32/win32_window_system.hpp"
#include "ostrel-platform-windows/win32/win32_wmi.hpp"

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
            .com = com,
            .clipboard = clipboard,
            .toasts = not_yet_.toasts,
            .registry = registry,
            .package = not_yet_.package,
            .files = files,
            .http = http,
            .imaging = imaging,
            .audio = audio,
            .wmi = wmi,
            .monitor_config = monitor_config,
            .display_config = display_config,
            .threads = threads,
            .gdi = gdi,
            .session = session,
            .ui = ui,
            .surfaces = not_yet_.surfaces,
            .clock = clock,
            .sleeper = sleeper,
        };
    }

    Win32WindowSystem windows;
    Win32Input input;
    Win32ComRuntime com;
    Win32Clipboard clipboard;
    Win32RegistrySystem registry;
    win::LocalHttpSystem http;
    win::LocalImagingSystem imaging;
    Win32AudioSystem audio;
    Win32WmiSystem wmi;
    Win32MonitorConfigSystem monitor_config;
    Win32DisplayConfig display_config;
    Win32ThreadSystem threads;
    Win32Gdi gdi;
    Win32SessionSystem session;
    Win32Ui ui;

private:
    // The families whose Win32 forms are still to come answer from a simulated desktop of their own,
    // so that `systems` is whole meanwhile; each leaves as its Win32 form arrives.
    sim::SimDesktop not_yet_desktop_{core::system_clock()};
    sim::SimSystems not_yet_{not_yet_desktop_};
};

}  // namespace ostrel::platform::win32
