/*
 * Owns one object for each family listed as a member and gathers them into a single Systems value.
 * The file system, clock and sleeper are not owned here: the caller passes them to systems(),
 * which places them beside the members. This object has to exist first; the call then hands over
 * families that are already built.
 */
#pragma once
// Every family over the system itself, ready to hand to the platform logic: the Windows twin of
// sim::SimSystems.
#include "ostrel-core/support/clock.hpp"
#include "ostrel-platform-windows/systems.hpp"
#include "ostrel-platform-windows/win/local_http_system.hpp"
#include "ostrel-platform-windows/win32/win32_audio.hpp"
#include "ostrel-platform-windows/win32/win32_clipboard.hpp"
#include "ostrel-platform-windows/win32/win32_com.hpp"
#include "ostrel-platform-windows/win32/win32_display_config.hpp"
#include "ostrel-platform-windows/win32/win32_gdi.hpp"
#include "ostrel-platform-windows/win32/win32_imaging_system.hpp"
#include "ostrel-platform-windows/win32/win32_input.hpp"
#include "ostrel-platform-windows/win32/win32_monitor_config.hpp"
#include "ostrel-platform-windows/win32/win32_package.hpp"
#include "ostrel-platform-windows/win32/win32_process_system.hpp"
#include "ostrel-platform-windows/win32/win32_registry.hpp"
#include "ostrel-platform-windows/win32/win32_session.hpp"
#include "ostrel-platform-windows/win32/win32_shell.hpp"
#include "ostrel-platform-windows/win32/win32_surfaces.hpp"
#include "ostrel-platform-windows/win32/win32_threads.hpp"
#include "ostrel-platform-windows/win32/win32_toasts.hpp"
#include "ostrel-platform-windows/win32/win32_ui.hpp"
#include "ostrel-platform-windows/win32/win32_window_system.hpp"
#include "ostrel-platform-windows/win32/win32_wmi.hpp"

namespace ostrel::platform::win32 {

struct Win32Systems {
    Win32Systems() = default;
    // Declaring the copy operations as deleted also keeps the compiler from supplying moves, so
    // the families stay at the address where they were built for the whole life of this object.
    Win32Systems(const Win32Systems&) = delete;
    Win32Systems& operator=(const Win32Systems&) = delete;

    // The families, with the given file system, clock and sleeper.
    Systems systems(const win::FileSystem& files, const core::Clock& clock, core::Sleeper& sleeper) const {
        // Designated initialisers must follow the order in which Systems declares its fields, so a
        // new family goes at the matching place here. The method is const, so the members are seen
        // as const while the sleeper stays mutable.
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

    // Members are built from here downwards and destroyed in reverse. This order need not match
    // the initialiser list in systems(), where each entry is tied to its field by name.
    Win32WindowSystem windows;
    Win32ProcessSystem processes;
    Win32Input input;
    Win32Shell shell;
    Win32ComRuntime com;
    Win32Clipboard clipboard;
    Win32Toasts toasts;
    Win32RegistrySystem registry;
    Win32Package package;
    // Comes from the win namespace, unlike its neighbours, but is owned and handed over in the
    // same way.
    win::LocalHttpSystem http;
    Win32ImagingSystem imaging;
    Win32AudioSystem audio;
    Win32WmiSystem wmi;
    Win32MonitorConfigSystem monitor_config;
    Win32DisplayConfig display_config;
    Win32ThreadSystem threads;
    Win32Gdi gdi;
    Win32SessionSystem session;
    Win32Ui ui;
    Win32Surfaces surfaces;
};

}  // namespace ostrel::platform::win32
