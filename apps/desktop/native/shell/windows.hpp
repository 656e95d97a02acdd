#pragma once
// The program's windows by label: built from their definitions, shown, hidden, focused, placed and
// sized, asked about, and the monitors they stand on. One part of the shell, with a form per desktop
// (sim/sim_windows.hpp on the simulated desktop).
//
// Any thread may call; the registry never calls out while holding its lock. A window operation on a
// label that has no window fails with "window LABEL not found". What happens to the windows reaches
// the shell through its Listener, on whichever thread the desktop reports on.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/app_config.hpp"
#include "shell/shell_types.hpp"

namespace ostrel::desktop::shell {

// What the shell keeps of a window beside the desktop's own state: its definition's flags and the
// settings the desktop does not hold.
struct WindowSettings {
    std::string title;
    bool decorated = false;
    bool resizable = false;
    bool maximizable = false;
    bool minimizable = false;
    bool closable = true;
    bool skip_taskbar = false;
    std::optional<PhysicalSize> min_inner;
    std::optional<PhysicalSize> max_inner;
    std::optional<Theme> theme;
    std::optional<std::uint32_t> small_icon;  // the icons' sizes in pixels, once set
    std::optional<std::uint32_t> big_icon;
};

// A window as it stands: the desktop's state of it and the shell's settings.
struct WindowSnapshot {
    std::string label;
    NativeHandle handle = 0;
    bool visible = false;
    bool minimized = false;
    bool focused = false;
    bool always_on_top = false;
    PhysicalPosition position;  // outer
    PhysicalSize inner;
    PhysicalSize outer;
    double scale_factor = 1.0;
    WindowSettings settings;
};

using LabelledWindowEvents = std::vector<std::pair<std::string, WindowEvent>>;

class WindowRegistry {
public:
    // What the registry tells its shell, no lock held.
    class Listener {
    public:
        virtual ~Listener() = default;
        // Events about the program's windows, in the order they happened.
        virtual void window_events(LabelledWindowEvents events) = 0;
        // The window's close button was pressed: the shell asks its handler, then destroys it or not.
        virtual void close_requested(const std::string& label) = 0;
        // A window was asked to show, visible already or not; on the asking thread.
        virtual void window_shown(std::string_view label) = 0;
        // A window and its page are gone (destroyed by the program, or closed by the desktop).
        virtual void window_destroyed(std::string_view label) = 0;
    };

    virtual ~WindowRegistry() = default;

    virtual bool has_window(std::string_view label) const = 0;
    virtual std::vector<std::string> window_labels() const = 0;
    // Builds the window (and its page) from its definition; fails when the label exists already.
    virtual ShellResult<void> create_window(const config::WindowDefinition& definition) = 0;
    virtual ShellResult<void> show(std::string_view label) = 0;
    virtual ShellResult<void> hide(std::string_view label) = 0;
    virtual ShellResult<void> unminimize(std::string_view label) = 0;
    // A hidden or minimised window cannot take the keyboard; the request then does nothing.
    virtual ShellResult<void> set_focus(std::string_view label) = 0;
    // Takes the window and its page down; no close request is raised.
    virtual ShellResult<void> destroy(std::string_view label) = 0;
    virtual ShellResult<bool> is_visible(std::string_view label) const = 0;
    virtual ShellResult<bool> is_minimized(std::string_view label) const = 0;
    virtual ShellResult<bool> is_focused(std::string_view label) const = 0;
    virtual std::optional<NativeHandle> native_handle(std::string_view label) const = 0;
    virtual ShellResult<double> scale_factor(std::string_view label) const = 0;
    // The monitor the window is on; none when it is on none.
    virtual ShellResult<std::optional<MonitorInfo>> current_monitor(std::string_view label) const = 0;
    virtual std::optional<MonitorInfo> primary_monitor() const = 0;
    virtual std::vector<MonitorInfo> available_monitors() const = 0;
    virtual ShellResult<PhysicalSize> inner_size(std::string_view label) const = 0;
    virtual ShellResult<PhysicalSize> outer_size(std::string_view label) const = 0;
    virtual ShellResult<PhysicalPosition> outer_position(std::string_view label) const = 0;
    virtual ShellResult<void> set_min_inner_size(std::string_view label,
                                                 std::optional<PhysicalSize> size) = 0;
    // The window keeps inside its size limits, whoever asks.
    virtual ShellResult<void> set_inner_size(std::string_view label, PhysicalSize size) = 0;
    virtual ShellResult<void> set_outer_position(std::string_view label, PhysicalPosition position) = 0;
    // None follows the system.
    virtual ShellResult<void> set_theme(std::string_view label, std::optional<Theme> theme) = 0;
    virtual ShellResult<void> set_icons(std::string_view label, const RgbaImage& small_icon,
                                        const RgbaImage& big_icon) = 0;
    // The window in front, of this program or another; none when the desktop has it.
    virtual std::optional<NativeHandle> foreground_window() const = 0;
    virtual PhysicalPosition cursor_position() const = 0;

    // The whole state of one window, or of each, for the pages' window queries and the tests.
    virtual std::optional<WindowSnapshot> window_state(std::string_view label) const = 0;
    virtual std::vector<WindowSnapshot> window_states() const = 0;
};

// "window LABEL not found".
ShellError no_window(std::string_view label);

}  // namespace ostrel::desktop::shell
