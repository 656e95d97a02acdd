#pragma once
// What the floating surfaces (the bar, the panel and the drawer) keep for the life of the process: their
// registry behind "surface lock", the Windows calls they make on their own windows, the flags their
// watchers and commands share, the bar's visible body and the windows to give the foreground back to.
// Start-up makes one; every surface operation is handed it with the shell and the storage as
// `Surfaces`.
//
// Each registry operation takes "surface lock" for its own short section, finds the entry by its
// exact label (a label that is not in the registry changes nothing) and calls nothing while holding it.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel-core/support/named_lock.hpp"
#include "ostrel-platform-windows/surface_windows.hpp"
#include "ostrel-storage/database.hpp"
#include "shell/shell_types.hpp"

// The shell is named here only: its header brings the system's own headers, whose macros some of the
// arithmetic of this folder must not meet.
namespace ostrel::desktop::shell {
class Shell;
}

namespace ostrel::desktop {

// A rectangle relative to a window, in physical pixels: left, top, right, bottom.
struct HitRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    bool is_empty() const { return left >= right || top >= bottom; }
    friend bool operator==(const HitRect&, const HitRect&) = default;
};

// Where the pointer grabbed a window, as fractions (0 to 1) of its width and height.
struct GrabOrigin {
    double x = 0;
    double y = 0;
    friend bool operator==(const GrabOrigin&, const GrabOrigin&) = default;
};

// One floating window: "bar", "panel" or "popup".
struct SurfaceEntry {
    std::optional<GrabOrigin> grab_origin;
    std::string label;
    shell::NativeHandle window_handle = 0;
    std::optional<HitRect> hit_rect;  // as the page last reported it
    bool held = false;                // being dragged
    friend bool operator==(const SurfaceEntry&, const SurfaceEntry&) = default;
};

class SurfaceState {
public:
    SurfaceState() = default;
    SurfaceState(const SurfaceState&) = delete;
    SurfaceState& operator=(const SurfaceState&) = delete;

    // The registry: filled by the setup routine in the order bar, panel, popup.
    core::NamedLock<std::vector<SurfaceEntry>> surfaces{"surface lock"};

    // The Windows calls on the program's own windows; none where the program runs without a desktop,
    // and then nothing is asked of Windows.
    std::shared_ptr<const platform::SurfaceWindows> windows;

    // The last answer of the full-screen test.
    std::atomic<bool> fullscreen_in_front{false};
    // From a summon of the bar to its next collapse.
    std::atomic<bool> bar_summoned{false};
    // Set by every collapse; cleared by a summon and by switching the edge handle on.
    std::atomic<bool> bar_collapsed{false};
    // The drawer was opened by the pad key: it goes to the corner.
    std::atomic<bool> drawer_from_hotkey{false};

    // The part of the bar window that shows the bar.
    core::NamedLock<std::optional<HitRect>> bar_body{"bar body lock"};
    // The window in front when the bar was last summoned.
    core::NamedLock<std::optional<shell::NativeHandle>> bar_return_foreground{"bar foreground lock"};
    // Around the drawer: the last other program's window in front, and the one in front when it opened.
    core::NamedLock<std::optional<shell::NativeHandle>> last_outside_foreground{"foreground lock"};
    core::NamedLock<std::optional<shell::NativeHandle>> popup_return_foreground{"foreground lock"};

    // ---- The registry's operations ----
    bool is_surface_held(std::string_view label);
    // Stores the rectangle; true only for a first or changed, non-empty rectangle of a panel that is not
    // held: the caller places the panel again.
    bool record_surface_hit_rect(std::string_view label, HitRect rect);
    void grab_surface(std::string_view label, GrabOrigin origin);
    void mark_surface_held(std::string_view label);
    void release_surface(std::string_view label);
    // The entry as it stands, or none.
    std::optional<SurfaceEntry> entry(std::string_view label);
};

// What the surfaces need of the program around them.
class SurfaceHost {
public:
    virtual ~SurfaceHost() = default;
    // Sets the memory target of every web view, low or normal.
    virtual void set_webview_memory_target(bool low) const = 0;
    // True when the pointer lies on the program's tray icon; false when the icon or its place is unknown.
    virtual bool cursor_on_tray_icon() const = 0;
};

// What every surface operation works with: the shell that has the windows, the settings behind
// "storage lock", the surfaces' own state and the program around them. Everything it names outlives
// the program's threads; a copy is what a thread takes with it.
struct Surfaces {
    shell::Shell& shell;
    core::NamedLock<storage::Database>& storage;
    SurfaceState& state;
    const SurfaceHost& host;
};

}  // namespace ostrel::desktop
