// The Windows machine: every family of the platform layer over the system (Win32Systems), the
// system's tray, shortcuts and dialogs, and each page opened in an app window of Edge or Chrome.
#include <windows.h>

#include <mutex>

#include "config/app_config.hpp"
#include "ostrel-platform-windows/win32/win32_systems.hpp"
#include "process/log.hpp"
#include "program/machine.hpp"
#include "shell/win32/app_window.hpp"
#include "shell/win32/system_parts.hpp"
#include "shell/win32/wide_text.hpp"

namespace ostrel::desktop {

namespace {

namespace fs = std::filesystem;

class Win32Machine final : public Machine {
public:
    Win32Machine() {
        // The program's own windows are its pages' app windows; the shell keeps their state on a
        // desktop of its own, the size of the primary monitor.
        const int width = GetSystemMetrics(SM_CXSCREEN);
        const int height = GetSystemMetrics(SM_CYSCREEN);
        desktop_.add_monitor({.bounds = {0, 0, width > 0 ? width : 1920, height > 0 ? height : 1080},
                              .work = std::nullopt,
                              .primary = true,
                              .device = {},
                              .scale = 1.0});
        if (const wchar_t* local = _wgetenv(L"LOCALAPPDATA"); local && *local)
            profile_ = fs::path(local) / shell::win32::wide(config::kIdentifier) / L"browser";
    }

    platform::sim::SimDesktop& desktop() override { return desktop_; }
    platform::Systems systems() const override {
        return system_.systems(files_, core::system_clock(), core::thread_sleeper());
    }
    fs::path dialog_folder() const override { return {}; }
    shell::SystemPartsFactory shell_parts() const override { return shell::win32::system_parts; }

    void open_page(const std::string& url) override {
        std::lock_guard lock(mutex_);
        if (!browser_) browser_ = shell::win32::find_app_browser();
        if (!browser_) {
            write_log_line("shell", "no Edge or Chrome is installed to show " + url);
            return;
        }
        if (profile_.empty()) {
            write_log_line("shell", "LOCALAPPDATA is not set: no browser profile for " + url);
            return;
        }
        if (auto opened = shell::win32::open_app_window(*browser_, url, profile_); !opened)
            write_log_line("shell", opened.error());
    }

private:
    platform::sim::SimDesktop desktop_{core::system_clock()};
    platform::win32::Win32Systems system_;
    platform::win::LocalFileSystem files_;
    fs::path profile_;
    std::mutex mutex_;
    std::optional<fs::path> browser_;
};

}  // namespace

std::function<std::unique_ptr<Machine>(const fs::path& data_folder)> program_machine() {
    return [](const fs::path&) -> std::unique_ptr<Machine> { return std::make_unique<Win32Machine>(); };
}

}  // namespace ostrel::desktop
