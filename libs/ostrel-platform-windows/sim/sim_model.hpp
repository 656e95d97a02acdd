#pragma once
// Everything the simulated desktop knows, in one value behind its one lock: the desktop itself, one
// state per Windows family, the scripted faults, the journal and the changes waiting for their time.
// A family adds its state here as one member and keeps the state's type in a header of its own.
#include <chrono>
#include <functional>
#include <map>

#include "ostrel-platform-windows/sim/audio_state.hpp"
#include "ostrel-platform-windows/sim/clipboard_state.hpp"
#include "ostrel-platform-windows/sim/com_state.hpp"
#include "ostrel-platform-windows/sim/desktop_state.hpp"
#include "ostrel-platform-windows/sim/faults.hpp"
#include "ostrel-platform-windows/sim/journal.hpp"
#include "ostrel-platform-windows/sim/monitor_state.hpp"
#include "ostrel-platform-windows/sim/package_state.hpp"
#include "ostrel-platform-windows/sim/panel_state.hpp"
#include "ostrel-platform-windows/sim/registry_state.hpp"
#include "ostrel-platform-windows/sim/screen_state.hpp"
#include "ostrel-platform-windows/sim/session_state.hpp"
#include "ostrel-platform-windows/sim/shell_state.hpp"
#include "ostrel-platform-windows/sim/surface_state.hpp"
#include "ostrel-platform-windows/sim/thread_state.hpp"
#include "ostrel-platform-windows/sim/toast_state.hpp"
#include "ostrel-platform-windows/sim/ui_state.hpp"

namespace ostrel::platform::sim {

struct SimModel;
using ScheduledChange = std::function<void(SimModel&)>;

struct SimModel {
    DesktopState desktop;
    ShellState shell;
    ComState com;
    ClipboardState clipboard;
    ToastState toasts;
    RegistryState registry;
    PackageState package;
    AudioState audio;
    PanelState panels;
    PhysicalMonitorState monitors;
    ThreadState threads;
    ScreenState screen;
    SessionState session;
    UiState ui;
    SurfaceState surfaces;
    FaultTable faults;
    Journal journal;
    // Changes that happen once the injected clock reaches their time, in time order (ties in the order
    // they were scheduled).
    std::multimap<std::chrono::steady_clock::time_point, ScheduledChange> schedule;

    // Counts a call, then gives the fault it meets, if any.
    std::optional<Fault> meet(std::string_view call, std::optional<std::uint64_t> subject = std::nullopt,
                              std::optional<std::u16string_view> argument = std::nullopt) {
        journal.count(call);
        return faults.take(call, subject, argument);
    }
};

}  // namespace ostrel::platform::sim
