#pragma once
// The desktop itself: top-level windows in z-order, the processes behind them, the monitors, the
// foreground window, the cursor and the keyboard events sent so far. Plain state and the rules by
// which it changes; the simulated desktop holds it behind its one lock.
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ostrel-platform-windows/win/input_system.hpp"
#include "ostrel-platform-windows/win/types.hpp"

namespace ostrel::platform::sim {

using win::Hmonitor;
using win::Hwnd;
using win::Rect;

struct NewWindow;

// How much larger a window's outer rectangle is than its client area, per side.
struct Insets {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    bool operator==(const Insets&) const = default;
};

// What a window does with SetForegroundWindow.
enum class ForegroundRule {
    Accept,  // comes to the front at once
    Delay,   // accepts, and comes to the front after the window's delay
    Ignore,  // accepts the request and stays where it is
    Refuse,  // refuses the request
};

struct SimWindow {
    Hwnd handle = 0;
    std::u16string class_name{};
    std::u16string title{};
    std::uint32_t pid = 0;
    std::uint32_t ex_style = 0;
    bool visible = true;
    Rect rect{};         // the outer rectangle shown (maximised or not); kept while minimised
    Rect normal_rect{};  // where the window goes back to when it is restored
    Insets frame{};
    bool iconic = false;
    bool zoomed = false;
    bool zoomed_before_minimise = false;
    std::uint32_t cloaked = 0;
    std::optional<Hwnd> owner{};
    std::vector<std::u16string> child_classes{};
    ForegroundRule foreground_rule = ForegroundRule::Accept;
    std::chrono::milliseconds foreground_delay{0};

    bool topmost() const { return (ex_style & win::ex_style::kTopmost) != 0; }
    Rect inner_rect() const {
        return Rect{rect.left + frame.left, rect.top + frame.top, rect.right - frame.right,
                    rect.bottom - frame.bottom};
    }
};

struct SimProcess {
    std::uint32_t pid = 0;
    std::u16string image_path{};
    std::u16string app_user_model_id{};  // empty: the process has none
    bool openable = true;                // OpenProcess succeeds
};

struct SimMonitor {
    Hmonitor handle = 0;
    Rect bounds{};
    Rect work{};
    bool primary = false;
    std::u16string device{};
    double scale = 1.0;
};

// Mouse buttons held, as bits.
namespace mouse_button {
inline constexpr std::uint32_t kLeft = 0x1;
inline constexpr std::uint32_t kRight = 0x2;
inline constexpr std::uint32_t kMiddle = 0x4;
}  // namespace mouse_button

struct Cursor {
    win::Point position{};
    std::uint32_t buttons = 0;
    bool operator==(const Cursor&) const = default;
};

// What happened to a window, told to the desktop's listeners.
enum class WindowEventKind {
    CloseRequested,  // the person asked the window to close; it stays until its owner destroys it
    Closed,          // the window is gone
    FocusChanged,    // it came to the front (`focused`) or left it
    Moved,           // its outer rectangle changed (`rect`)
    ScaleChanged,    // it is now on a monitor of another scale (`scale`)
};

struct WindowEvent {
    WindowEventKind kind = WindowEventKind::Closed;
    Hwnd window = 0;
    bool focused = false;
    double scale = 1.0;
    Rect rect{};
    bool operator==(const WindowEvent&) const = default;
};

// The rectangle GetWindowRect reports for a minimised window.
inline constexpr Rect kMinimisedRect{-32000, -32000, -31840, -31972};

struct DesktopState {
    std::unordered_map<Hwnd, SimWindow> windows;
    std::vector<Hwnd> z_order;  // topmost first
    std::map<std::uint32_t, SimProcess> processes;
    std::vector<SimMonitor> monitors;  // in the order EnumDisplayMonitors reports them
    std::optional<Hwnd> foreground;
    Cursor cursor;
    std::vector<std::vector<win::KeyboardInput>> input_batches;  // the events each SendInput call inserted
    std::unordered_map<Hwnd, std::u16string> received_text;      // Unicode keys and Enter, per window
    std::map<win::ProcessHandle, std::uint32_t> open_process_handles;
    std::uint32_t own_pid = 0;
    std::vector<WindowEvent> pending_events;  // told to the listeners once the lock is let go

    Hwnd next_window = 0x10010;
    Hmonitor next_monitor = 0x20001;
    win::ProcessHandle next_process_handle = 0x30004;
    std::uint32_t next_pid = 1000;

    SimWindow* find(Hwnd handle);
    const SimWindow* find(Hwnd handle) const;
    const SimMonitor* find_monitor(Hmonitor handle) const;
    const SimProcess* find_process(std::uint32_t pid) const;

    std::uint32_t add_process(SimProcess process);
    // Puts a window on the desktop, on top of its band or at the bottom; answers its handle.
    Hwnd add_window(SimWindow window, bool at_bottom);
    // A window as a wanted describes it, maximised, minimised or in front as it says.
    Hwnd open_window(const NewWindow& wanted);
    void destroy_window(Hwnd handle);
    // Ends a process and destroys its windows.
    void end_process(std::uint32_t pid);

    // Z-order: topmost windows stay above the others.
    void raise(Hwnd handle);
    void lower_to_bottom(Hwnd handle);
    void insert_after(Hwnd handle, Hwnd after);
    void set_topmost(Hwnd handle, bool topmost);

    // The foreground window changes to `handle` (raised to the top of its band), or to none.
    void set_foreground(std::optional<Hwnd> handle);
    // When `handle` was in front and can no longer be (hidden, minimised, destroyed), the next window
    // that can take the foreground gets it.
    void foreground_leaves(Hwnd handle);

    // The outer rectangle changes; listeners hear of the move and of a change of scale.
    void move(Hwnd handle, const Rect& rect);
    void show(Hwnd handle, win::ShowCommand command);

    // The monitor a rectangle is on: the one it overlaps most, else the nearest; none without monitors.
    const SimMonitor* monitor_nearest(const Rect& rect) const;
    // The rectangle MonitorFromWindow judges by: the restored one for a minimised window.
    Rect placement_rect(const SimWindow& window) const;
    const SimMonitor* monitor_of(const SimWindow& window) const;

    void emit(WindowEvent event) { pending_events.push_back(event); }
};

}  // namespace ostrel::platform::sim
