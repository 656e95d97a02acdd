#pragma once
// The program's windows on the simulated desktop of the platform layer: each a desktop window of the
// program's class, its flags and settings kept here beside it; the desktop's reports about them
// turned into the program's window events. With the calls a test makes in place of a person: press a
// close button, bring another program to the front, click the desktop, move the cursor.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ostrel-platform-windows/sim/sim_desktop.hpp"
#include "shell/windows.hpp"

namespace ostrel::desktop::shell {

class SimWindows final : public WindowRegistry {
public:
    // The windows live on `desktop`; `listener` hears about them from now until the registry goes.
    SimWindows(platform::sim::SimDesktop& desktop, Listener& listener);
    ~SimWindows() override;
    SimWindows(const SimWindows&) = delete;
    SimWindows& operator=(const SimWindows&) = delete;

    bool has_window(std::string_view label) const override;
    std::vector<std::string> window_labels() const override;
    ShellResult<void> create_window(const config::WindowDefinition& definition) override;
    ShellResult<void> show(std::string_view label) override;
    ShellResult<void> hide(std::string_view label) override;
    ShellResult<void> unminimize(std::string_view label) override;
    ShellResult<void> set_focus(std::string_view label) override;
    ShellResult<void> destroy(std::string_view label) override;
    ShellResult<bool> is_visible(std::string_view label) const override;
    ShellResult<bool> is_minimized(std::string_view label) const override;
    ShellResult<bool> is_focused(std::string_view label) const override;
    std::optional<NativeHandle> native_handle(std::string_view label) const override;
    ShellResult<double> scale_factor(std::string_view label) const override;
    ShellResult<std::optional<MonitorInfo>> current_monitor(std::string_view label) const override;
    std::optional<MonitorInfo> primary_monitor() const override;
    std::vector<MonitorInfo> available_monitors() const override;
    ShellResult<PhysicalSize> inner_size(std::string_view label) const override;
    ShellResult<PhysicalSize> outer_size(std::string_view label) const override;
    ShellResult<PhysicalPosition> outer_position(std::string_view label) const override;
    ShellResult<void> set_min_inner_size(std::string_view label, std::optional<PhysicalSize> size) override;
    ShellResult<void> set_inner_size(std::string_view label, PhysicalSize size) override;
    ShellResult<void> set_outer_position(std::string_view label, PhysicalPosition position) override;
    ShellResult<void> set_theme(std::string_view label, std::optional<Theme> theme) override;
    ShellResult<void> set_icons(std::string_view label, const RgbaImage& small_icon,
                                const RgbaImage& big_icon) override;
    std::optional<NativeHandle> foreground_window() const override;
    PhysicalPosition cursor_position() const override;
    std::optional<WindowSnapshot> window_state(std::string_view label) const override;
    std::vector<WindowSnapshot> window_states() const override;

    // ---- The person at the desktop ----
    // The window's close button: the listener hears the request.
    ShellResult<void> request_close(std::string_view label);
    // Another program's window comes to the front (the program's focused window loses the focus).
    NativeHandle focus_other_program(std::string title);
    // Clicks the desktop: nothing has the foreground.
    void focus_desktop();
    void set_cursor_position(PhysicalPosition position);
    // The desktop under the windows (monitors and their scale, other programs, scripted faults).
    platform::sim::SimDesktop& desktop() { return desktop_; }

private:
    struct Window {
        std::string label;
        NativeHandle handle = 0;  // 0 while it is being made
        WindowSettings settings;
        PhysicalSize last_inner;  // to tell a resize from a move
        double scale = 1.0;       // of the monitor it was last on
    };

    std::optional<Window> lookup(std::string_view label) const;
    // The window's record and the desktop's state of it.
    ShellResult<std::pair<Window, platform::sim::WindowState>> live(std::string_view label) const;
    double scale_of(const Window& w) const;
    WindowSnapshot snapshot(const Window& w, const platform::sim::WindowState& s) const;
    void on_desktop_event(const platform::sim::WindowEvent& event);

    platform::sim::SimDesktop& desktop_;
    Listener& listener_;
    platform::sim::ListenerId subscription_ = 0;

    // The desktop is never called while `mutex_` is held: its listener takes that lock to name the
    // window an event is about.
    mutable std::mutex mutex_;  // everything below
    std::map<std::string, Window, std::less<>> windows_;
    // Windows destroyed whose going the desktop has still to tell: its events may be told by whichever
    // thread delivers them, after destroy() has returned.
    std::map<NativeHandle, std::string> departed_;
};

}  // namespace ostrel::desktop::shell
