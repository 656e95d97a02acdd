#pragma once
// The Windows families the platform logic is written against, one interface each, with the clock it
// waits by. On Windows they are the system itself; here they are the simulated desktop (sim/) and, for
// files, this machine's own file system. Later families (capture, power, HTTP) join as
// members of their own.
#include "ostrel-core/support/clock.hpp"
#include "ostrel-platform-windows/win/audio_system.hpp"
#include "ostrel-platform-windows/win/clipboard_system.hpp"
#include "ostrel-platform-windows/win/com_runtime.hpp"
#include "ostrel-platform-windows/win/display_config_system.hpp"
#include "ostrel-platform-windows/win/file_system.hpp"
#include "ostrel-platform-windows/win/gdi_system.hpp"
#include "ostrel-platform-windows/win/http_system.hpp"
#include "ostrel-platform-windows/win/imaging_system.hpp"
#include "ostrel-platform-windows/win/input_system.hpp"
#include "ostrel-platform-windows/win/monitor_config_system.hpp"
#include "ostrel-platform-windows/win/package_system.hpp"
#include "ostrel-platform-windows/win/process_system.hpp"
#include "ostrel-platform-windows/win/registry_system.hpp"
#include "ostrel-platform-windows/win/session_system.hpp"
#include "ostrel-platform-windows/win/shell_system.hpp"
#include "ostrel-platform-windows/win/surface_system.hpp"
#include "ostrel-platform-windows/win/thread_system.hpp"
#include "ostrel-platform-windows/win/toast_system.hpp"
#include "ostrel-platform-windows/win/ui_system.hpp"
#include "ostrel-platform-windows/win/window_system.hpp"
#include "ostrel-platform-windows/win/wmi_system.hpp"

namespace ostrel::platform {

// Borrowed: whoever builds the platform keeps the families alive as long as it.
struct Systems {
    const win::WindowSystem& windows;
    const win::ProcessSystem& processes;
    const win::InputSystem& input;
    const win::ShellSystem& shell;
    const win::ComRuntime& com;
    const win::ClipboardSystem& clipboard;
    const win::ToastSystem& toasts;
    const win::RegistrySystem& registry;
    const win::PackageSystem& package;
    const win::FileSystem& files;
    const win::HttpSystem& http;
    const win::ImagingSystem& imaging;
    const win::AudioSystem& audio;
    const win::WmiSystem& wmi;
    const win::MonitorConfigSystem& monitor_config;
    const win::DisplayConfigSystem& display_config;
    const win::ThreadSystem& threads;
    const win::GdiSystem& gdi;
    const win::SessionSystem& session;
    const win::UiSystem& ui;
    const win::SurfaceSystem& surfaces;
    const core::Clock& clock;
    core::Sleeper& sleeper;
};

}  // namespace ostrel::platform
