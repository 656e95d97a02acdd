#pragma once
// What the floating surfaces (the bar, the panel and the drawer) keep for the life of the process,
// beside their registry: the Windows calls they make on their own windows, the flags their watchers and
// commands share, the bar's visible body and the windows to give the foreground back to.
#include <atomic>
#include <memory>
#include <optional>

#include "ostrel-core/support/named_lock.hpp"
#include "ostrel-platform-windows/surface_windows.hpp"
#include "shell/shell_types.hpp"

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

struct FloatingState {
    // The Windows calls on the program's own windows; none where the state runs without a desktop,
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
};

}  // namespace ostrel::desktop
