#pragma once
// A `WindowsPlatform` on a simulated desktop and fake time, for tests of the platform and of what
// stands on it. Header-only. The drives of Windows paths live in a temporary folder (C:\a is
// <drives>/c/a), and app bindings are a plain table.
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>

#include "ostrel-engine/testing/builders.hpp"
#include "ostrel-platform-windows/sim/sim_systems.hpp"
#include "ostrel-platform-windows/utf16.hpp"
#include "ostrel-platform-windows/win/local_file_system.hpp"
#include "ostrel-platform-windows/windows_platform.hpp"

namespace ostrel::platform::testing {

// "ok", or the error's debug form.
inline std::string describe(const engine::PlatformResult<void>& result) {
    return result ? "ok" : result.error().debug();
}
template <class T>
std::string describe(const engine::PlatformResult<T>& result) {
    return result ? "ok" : result.error().debug();
}

struct SimPlatform {
    // The program's own windows wait for their timers on the fake clock.
    SimPlatform() {
        sims.ui.set_idle_wait([this](std::chrono::milliseconds period) { clock.advance(period); });
    }
    SimPlatform(const SimPlatform&) = delete;
    SimPlatform& operator=(const SimPlatform&) = delete;

    engine::testing::FakeClock clock;
    engine::testing::FakeSleeper sleeper{clock};
    sim::SimDesktop desktop{clock};
    sim::SimSystems sims{desktop};
    engine::testing::TempFolder drives;
    win::LocalFileSystem files{drives.path()};
    WindowsPlatform platform{systems(), [this](std::string_view id) { return lookup(id); }};

    Systems systems() { return sims.systems(files, clock, sleeper); }

    // The desktop of most tests: one 1920 x 1080 primary monitor, the taskbar and the desktop's host.
    void standard_desktop() {
        desktop.add_monitor({.bounds = {0, 0, 1920, 1080}, .primary = true});
        desktop.add_shell_windows();
    }

    // Speakers ("spk") and a headset ("hs"), the speakers the output default of every role, and a
    // microphone ("mic").
    void standard_audio() {
        sims.audio.add_endpoint({.id = u"spk", .friendly_name = u"Speakers"});
        sims.audio.add_endpoint({.id = u"hs", .friendly_name = u"Headset"});
        sims.audio.add_endpoint(
            {.id = u"mic", .flow = win::DataFlow::Capture, .friendly_name = u"Microphone"});
    }

    // A stored binding the platform's `app_lookup` answers.
    void bind(const std::string& id, const std::string& name, engine::AppTarget target) {
        std::lock_guard lock(bindings_mutex_);
        bindings_.insert_or_assign(id, engine::ResolvedApp{id, name, std::move(target)});
    }
    void unbind(const std::string& id) {
        std::lock_guard lock(bindings_mutex_);
        bindings_.erase(id);
    }

    // Puts a file at a Windows path, so that the path exists; answers the path on this machine.
    std::filesystem::path write_file(std::string_view windows_path, const std::string& bytes = "MZ") const {
        const std::filesystem::path native = files.native_path(windows_path);
        std::filesystem::create_directories(native.parent_path());
        std::ofstream(native, std::ios::binary) << bytes;
        return native;
    }
    std::filesystem::path make_folder(std::string_view windows_path) const {
        const std::filesystem::path native = files.native_path(windows_path);
        std::filesystem::create_directories(native);
        return native;
    }

private:
    std::optional<engine::ResolvedApp> lookup(std::string_view id) const {
        std::lock_guard lock(bindings_mutex_);
        auto it = bindings_.find(std::string(id));
        if (it == bindings_.end()) return std::nullopt;
        return it->second;
    }

    mutable std::mutex bindings_mutex_;
    std::map<std::string, engine::ResolvedApp> bindings_;
};

}  // namespace ostrel::platform::testing
