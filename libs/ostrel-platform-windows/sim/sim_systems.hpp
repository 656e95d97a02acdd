/*
 * Builds the simulated system families over one desktop and bundles them into the Systems value
 * that platform logic takes. The simulated families are given the same desktop, so a window that
 * the shell opens is there for the others to find. The file system, clock and sleeper come from
 * the caller when the bundle is made. The desktop has to be built first and outlive this object,
 * because families keep a reference to it.
 */
#pragma once
// Every family of the simulated desktop over one SimDesktop, ready to hand to the platform logic.
#include "ostrel-platform-windows/sim/sim_audio.hpp"
#include "ostrel-platform-windows/sim/sim_clipboard.hpp"
#include "ostrel-platform-windows/sim/sim_com.hpp"
#include "ostrel-platform-windows/sim/sim_desktop.hpp"
#include "ostrel-platform-windows/sim/sim_display_config.hpp"
#include "ostrel-platform-windows/sim/sim_gdi.hpp"
#include "ostrel-platform-windows/sim/sim_input.hpp"
#include "ostrel-platform-windows/sim/sim_monitor_config.hpp"
#include "ostrel-platform-windows/sim/sim_package.hpp"
#include "ostrel-platform-windows/sim/sim_process_system.hpp"
#include "ostrel-platform-windows/sim/sim_registry.hpp"
#include "ostrel-platform-windows/sim/sim_session.hpp"
#include "ostrel-platform-windows/sim/sim_shell.hpp"
#include "ostrel-platform-windows/sim/sim_surfaces.hpp"
#include "ostrel-platform-windows/sim/sim_threads.hpp"
#include "ostrel-platform-windows/sim/sim_toasts.hpp"
#include "ostrel-platform-windows/sim/sim_ui.hpp"
#include "ostrel-platform-windows/sim/sim_window_system.hpp"
#include "ostrel-platform-windows/sim/sim_wmi.hpp"
#include "ostrel-platform-windows/systems.hpp"
#include "ostrel-platform-windows/win/local_http_system.hpp"
#include "ostrel-platform-windows/win/local_imaging_system.hpp"

namespace ostrel::platform::sim {

struct SimSystems {
    // Members are built in the order they are declared, not the order listed here; http and
    // imaging take no desktop and are default-built between ui and audio. A new simulated family
    // needs both a member and an entry here.
    explicit SimSystems(const SimDesktop& desktop)
        : windows(desktop),
          processes(desktop),
          input(desktop),
          shell(desktop),
          com(desktop),
          clipboard(desktop),
          toasts(desktop),
          registry(desktop),
          package(desktop),
          gdi(desktop),
          session(desktop),
          ui(desktop),
          audio(desktop),
          wmi(desktop),
          monitor_config(desktop),
          display_config(desktop),
          threads(desktop),
          surfaces(desktop) {}
    // A copy would be a second set of families acting on the same desktop, not a separate
    // simulation. Deleting the copies also rules out moves.
    SimSystems(const SimSystems&) = delete;
    SimSystems& operator=(const SimSystems&) = delete;

    // The families, with this machine's file system and the sleeper that waits by the desktop's clock.
    Systems systems(const win::FileSystem& files, const core::Clock& clock, core::Sleeper& sleeper) const {
        // Designated initialisers must follow the field order of Systems, which is why gdi,
        // session and ui come later here than among the members below. Pass the clock the desktop
        // was built with; otherwise the logic reads a time that simulated delays do not follow.
        return Systems{
            .windows = windows,
            .processes = processes,
            .input = input,
            .shell = shell,
            .com = com,
            .clipboard = clipboard,
            .toasts = toasts,
            .registry = registry,
            .package = package,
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
            .surfaces = surfaces,
            .clock = clock,
            .sleeper = sleeper,
        };
    }

    // The families are public so that a test can script one directly, as with shell.install_app,
    // while the logic under test reaches it through systems().
    SimWindowSystem windows;
    SimProcessSystem processes;
    SimInput input;
    SimShell shell;
    SimCom com;
    SimClipboard clipboard;
    SimToasts toasts;
    SimRegistry registry;
    SimPackage package;
    SimGdi gdi;
    SimSession session;
    SimUi ui;
    // This machine's own HTTP and image decoding: the simulated desktop has no model of either.
    win::LocalHttpSystem http;
    win::LocalImagingSystem imaging;
    SimAudio audio;
    SimWmi wmi;
    SimMonitorConfig monitor_config;
    SimDisplayConfig display_config;
    SimThreads threads;
    // Holds no state of its own: the backdrops it sets live in the desktop's model.
    SimSurfaces surfaces;
};

}  // namespace ostrel::platform::sim
