/*
 * Answers the window, foreground and monitor calls of user32 and DWM from the desktop model. Each
 * method does its lookup and its change inside one desktop_.access call and counts itself in the
 * journal before it can fail; the calls that change the desktop also write their arguments there.
 * Queries read the model directly, while stacking, showing and foreground changes are handed to
 * DesktopState. Where a method looks its window up before asking for a fault, an unknown handle
 * ends the call first and the fault is not asked for.
 */
#include "ostrel-platform-windows/sim/sim_window_system.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace ostrel::platform::sim {
namespace {

std::string show_command_name(win::ShowCommand command) {
    using win::ShowCommand;
    switch (command) {
        case ShowCommand::Hide:
            return "SW_HIDE";
        case ShowCommand::ShowNormal:
            return "SW_SHOWNORMAL";
        case ShowCommand::ShowMinimized:
            return "SW_SHOWMINIMIZED";
        case ShowCommand::Maximize:
            return "SW_MAXIMIZE";
        case ShowCommand::ShowNoActivate:
            return "SW_SHOWNOACTIVATE";
        case ShowCommand::Show:
            return "SW_SHOW";
        case ShowCommand::Minimize:
            return "SW_MINIMIZE";
        case ShowCommand::Restore:
            return "SW_RESTORE";
    }
    // Reached by a number cast to ShowCommand that has no case above: 42 becomes SW_42.
    return fmt::format("SW_{}", static_cast<int>(command));
}

std::string insert_after_name(win::Hwnd after) {
    switch (after) {
        case win::kHwndTop:
            return "HWND_TOP";
        case win::kHwndBottom:
            return "HWND_BOTTOM";
        case win::kHwndTopmost:
            return "HWND_TOPMOST";
        case win::kHwndNoTopmost:
            return "HWND_NOTOPMOST";
        default:
            return fmt::format("{:#x}", after);
    }
}

// Clears each named bit as it writes the name, so that what remains is the bits without a name,
// added as one hex number. With Win32's values, 0x43 gives SWP_NOSIZE|SWP_NOMOVE|0x40; no flags at
// all give 0.
std::string swp_flag_names(std::uint32_t flags) {
    static constexpr std::pair<std::uint32_t, std::string_view> kNames[] = {
        {win::swp::kNoSize, "SWP_NOSIZE"},
        {win::swp::kNoMove, "SWP_NOMOVE"},
        {win::swp::kNoZOrder, "SWP_NOZORDER"},
        {win::swp::kNoActivate, "SWP_NOACTIVATE"},
    };
    std::string out;
    for (auto [bit, name] : kNames) {
        if ((flags & bit) == 0) continue;
        if (!out.empty()) out += '|';
        out += name;
        flags &= ~bit;
    }
    if (flags != 0) out += fmt::format("{}{:#x}", out.empty() ? "" : "|", flags);
    return out.empty() ? "0" : out;
}

}  // namespace

std::expected<std::vector<win::Hwnd>, win::Win32Error> SimWindowSystem::enum_windows() const {
    return desktop_.access([&](SimModel& m) -> std::expected<std::vector<win::Hwnd>, win::Win32Error> {
        m.journal.count(call::kEnumWindows);
        if (auto fault = m.faults.take(call::kEnumWindows))
            return std::unexpected(static_cast<win::Win32Error>(fault->code));
        // The caller gets a copy of the stacking order, so a window in it may be gone by the time
        // it is looked at.
        return m.desktop.z_order;
    });
}

// Takes no fault, and neither do the three state queries after it: the model alone decides.
bool SimWindowSystem::is_window(win::Hwnd window) const {
    return desktop_.access([&](SimModel& m) {
        m.journal.count("IsWindow");
        return m.desktop.find(window) != nullptr;
    });
}

bool SimWindowSystem::is_window_visible(win::Hwnd window) const {
    return desktop_.access([&](SimModel& m) {
        m.journal.count(call::kIsWindowVisible);
        const SimWindow* w = m.desktop.find(window);
        // False does not tell a hidden window from one that no longer exists.
        return w && w->visible;
    });
}

bool SimWindowSystem::is_iconic(win::Hwnd window) const {
    return desktop_.access([&](SimModel& m) {
        m.journal.count("IsIconic");
        const SimWindow* w = m.desktop.find(window);
        return w && w->iconic;
    });
}

bool SimWindowSystem::is_zoomed(win::Hwnd window) const {
    return desktop_.access([&](SimModel& m) {
        m.journal.count("IsZoomed");
        const SimWindow* w = m.desktop.find(window);
        return w && w->zoomed;
    });
}

// An empty title, an unknown window and a fault all answer 0. The length is in UTF-16 units
// without a terminator, so a caller has to pass window_text one more than this to get the whole
// title.
std::int32_t SimWindowSystem::window_text_length(win::Hwnd window) const {
    return desktop_.access([&](SimModel& m) -> std::int32_t {
        m.journal.count(call::kGetWindowTextLength);
        const SimWindow* w = m.desktop.find(window);
        if (!w || m.faults.take(call::kGetWindowTextLength, window)) return 0;
        return static_cast<std::int32_t>(w->title.size());
    });
}

std::u16string SimWindowSystem::window_text(win::Hwnd window, std::int32_t capacity) const {
    return desktop_.access([&](SimModel& m) -> std::u16string {
        m.journal.count(call::kGetWindowText);
        const SimWindow* w = m.desktop.find(window);
        // The capacity check protects the cast below: with 0, the -1 would become a huge size_t
        // and substr would return the whole title.
        if (!w || capacity <= 0 || m.faults.take(call::kGetWindowText, window)) return {};
        // The capacity includes room for the terminator, as in GetWindowTextW: with 5, the title
        // Notes comes back as Note, and it takes 6 to get it whole.
        return w->title.substr(0, static_cast<std::size_t>(capacity - 1));
    });
}

std::u16string SimWindowSystem::class_name(win::Hwnd window, std::int32_t capacity) const {
    return desktop_.access([&](SimModel& m) -> std::u16string {
        m.journal.count(call::kGetClassName);
        const SimWindow* w = m.desktop.find(window);
        if (!w || capacity <= 0 || m.faults.take(call::kGetClassName, window)) return {};
        // Cut in the same way as window_text, so a capacity of 1 gives an empty string.
        return w->class_name.substr(0, static_cast<std::size_t>(capacity - 1));
    });
}

std::uint32_t SimWindowSystem::window_process_id(win::Hwnd window) const {
    return desktop_.access([&](SimModel& m) -> std::uint32_t {
        m.journal.count(call::kGetWindowThreadProcessId);
        const SimWindow* w = m.desktop.find(window);
        if (!w || m.faults.take(call::kGetWindowThreadProcessId, window)) return 0;
        return w->pid;
    });
}

// A window without extended styles also answers 0, so 0 does not show that the handle is unknown.
std::uint32_t SimWindowSystem::ex_style(win::Hwnd window) const {
    return desktop_.access([&](SimModel& m) -> std::uint32_t {
        m.journal.count("GetWindowLongPtrW");
        const SimWindow* w = m.desktop.find(window);
        return w ? w->ex_style : 0;
    });
}

std::optional<win::Rect> SimWindowSystem::window_rect(win::Hwnd window) const {
    return desktop_.access([&](SimModel& m) -> std::optional<win::Rect> {
        m.journal.count(call::kGetWindowRect);
        const SimWindow* w = m.desktop.find(window);
        if (!w || m.faults.take(call::kGetWindowRect, window)) return std::nullopt;
        // A minimised window is reported at one fixed place, whatever its rect field holds;
        // set_window_pos writes that field even while the window is minimised.
        return w->iconic ? kMinimisedRect : w->rect;
    });
}

// Nullopt means that the query failed, not that the window is uncloaked; the stored value is
// passed on as it is.
std::optional<std::uint32_t> SimWindowSystem::dwm_cloaked(win::Hwnd window) const {
    return desktop_.access([&](SimModel& m) -> std::optional<std::uint32_t> {
        m.journal.count(call::kDwmGetWindowAttribute);
        const SimWindow* w = m.desktop.find(window);
        if (!w || m.faults.take(call::kDwmGetWindowAttribute, window)) return std::nullopt;
        return w->cloaked;
    });
}

std::optional<win::Rect> SimWindowSystem::dwm_extended_frame_bounds(win::Hwnd window) const {
    return desktop_.access([&](SimModel& m) -> std::optional<win::Rect> {
        m.journal.count(call::kDwmGetWindowAttribute);
        const SimWindow* w = m.desktop.find(window);
        // dwm_cloaked uses the same call name, so the attribute's name is passed as well to tell
        // this query from that one.
        if (!w || m.faults.take(call::kDwmGetWindowAttribute, window, u"DWMWA_EXTENDED_FRAME_BOUNDS"))
            return std::nullopt;
        // The same rectangle as window_rect gives, so frames here have no invisible borders.
        return w->iconic ? kMinimisedRect : w->rect;
    });
}

std::optional<win::Hwnd> SimWindowSystem::foreground_window() const {
    return desktop_.access([&](SimModel& m) -> std::optional<win::Hwnd> {
        m.journal.count(call::kGetForegroundWindow);
        if (m.faults.take(call::kGetForegroundWindow)) return std::nullopt;
        return m.desktop.foreground;
    });
}

// True means that the request was accepted, not that the window is in front: Ignore and Delay
// answer true with the foreground still unchanged. To know the outcome a caller has to read
// foreground_window.
bool SimWindowSystem::set_foreground_window(win::Hwnd window) const {
    return desktop_.access([&](SimModel& m) {
        m.journal.count(call::kSetForegroundWindow);
        m.journal.write(fmt::format("SetForegroundWindow({:#x})", window));
        SimWindow* w = m.desktop.find(window);
        if (!w || m.faults.take(call::kSetForegroundWindow, window)) return false;
        switch (w->foreground_rule) {
            case ForegroundRule::Accept:
                m.desktop.set_foreground(window);
                return true;
            case ForegroundRule::Ignore:
                return true;
            case ForegroundRule::Refuse:
                return false;
            case ForegroundRule::Delay:
                // The change is due at the desktop clock's present time plus the delay. The
                // closure holds the window by value because it runs after this call has returned.
                m.schedule.emplace(desktop_.clock().now() + w->foreground_delay,
                                   [window](SimModel& later) { later.desktop.set_foreground(window); });
                return true;
        }
        return false;
    });
}

// Steps one place along z_order, the same order enum_windows returns. With A, B, C in it, Next
// from B is C, and any other relation gives A. There is no wrapping round: a step past either end
// gives nullopt, as does a window not in the order.
std::optional<win::Hwnd> SimWindowSystem::get_window(win::Hwnd window, win::WindowRelation relation) const {
    return desktop_.access([&](SimModel& m) -> std::optional<win::Hwnd> {
        m.journal.count(call::kGetWindow);
        if (m.faults.take(call::kGetWindow, window)) return std::nullopt;
        const auto& z = m.desktop.z_order;
        auto it = std::find(z.begin(), z.end(), window);
        if (it == z.end()) return std::nullopt;
        if (relation == win::WindowRelation::Next) {
            if (it + 1 == z.end()) return std::nullopt;
            return *(it + 1);
        }
        if (it == z.begin()) return std::nullopt;
        return *(it - 1);
    });
}

bool SimWindowSystem::show_window(win::Hwnd window, win::ShowCommand command) const {
    return desktop_.access([&](SimModel& m) {
        m.journal.count(call::kShowWindow);
        m.journal.write(fmt::format("ShowWindow({:#x}, {})", window, show_command_name(command)));
        const SimWindow* w = m.desktop.find(window);
        if (!w) return false;
        // Read before show changes the window, because the answer is whether it was visible until
        // now, as with ShowWindow, and not whether the call worked.
        const bool was_visible = w->visible;
        m.desktop.show(window, command);
        return was_visible;
    });
}

// The handle and the fault are checked before anything changes, so a failed call leaves only its
// journal entry. The no-move, no-size and no-z-order flags are acted on; the others, no-activate
// among them, only appear in the journal.
std::expected<void, win::Win32Error> SimWindowSystem::set_window_pos(win::Hwnd window, win::Hwnd insert_after,
                                                                     std::int32_t x, std::int32_t y,
                                                                     std::int32_t width, std::int32_t height,
                                                                     std::uint32_t flags) const {
    return desktop_.access([&](SimModel& m) -> std::expected<void, win::Win32Error> {
        m.journal.count(call::kSetWindowPos);
        m.journal.write(fmt::format("SetWindowPos({:#x}, {}, {}, {}, {}, {}, {})", window,
                                    insert_after_name(insert_after), x, y, width, height,
                                    swp_flag_names(flags)));
        DesktopState& d = m.desktop;
        SimWindow* w = d.find(window);
        if (!w) return std::unexpected(win::kErrorInvalidWindowHandle);
        if (auto fault = m.faults.take(call::kSetWindowPos, window))
            return std::unexpected(static_cast<win::Win32Error>(fault->code));

        // Stacking is done before the early return below, so a call with both no-move and no-size
        // still raises or lowers the window.
        if ((flags & win::swp::kNoZOrder) == 0) {
            switch (insert_after) {
                case win::kHwndTop:
                    d.raise(window);
                    break;
                case win::kHwndBottom:
                    d.lower_to_bottom(window);
                    break;
                case win::kHwndTopmost:
                    d.set_topmost(window, true);
                    break;
                case win::kHwndNoTopmost:
                    d.set_topmost(window, false);
                    break;
                default:
                    d.insert_after(window, insert_after);
                    break;
            }
        }
        if ((flags & (win::swp::kNoMove | win::swp::kNoSize)) == (win::swp::kNoMove | win::swp::kNoSize))
            return {};
        // For a minimised window the starting place is the one it comes back to, so a move alone
        // keeps its restored size.
        const win::Rect old = w->iconic ? w->normal_rect : w->rect;
        win::Rect target = old;
        // Shifts the rectangle and keeps its size, taken from the old one: 100,100 to 500,400
        // moved to 0,50 becomes 0,50 to 400,350.
        if ((flags & win::swp::kNoMove) == 0) {
            target.right = x + (old.right - old.left);
            target.bottom = y + (old.bottom - old.top);
            target.left = x;
            target.top = y;
        }
        // Measured from the target's corner, which is the new one after a move and the old one
        // otherwise, so this has to follow the move. Without a move, a size of 200 by 100 turns
        // 100,100 to 500,400 into 100,100 to 300,200.
        if ((flags & win::swp::kNoSize) == 0) {
            target.right = target.left + width;
            target.bottom = target.top + height;
        }
        if (w->iconic) {
            // A minimised window keeps its place off screen; the move sets where it comes back to.
            w->normal_rect = target;
            w->zoomed_before_minimise = false;
            w->rect = target;
        } else {
            d.move(window, target);
        }
        return {};
    });
}

std::optional<win::Hwnd> SimWindowSystem::find_window(std::u16string_view class_name) const {
    return desktop_.access([&](SimModel& m) -> std::optional<win::Hwnd> {
        m.journal.count(call::kFindWindow);
        if (m.faults.take(call::kFindWindow, std::nullopt, class_name)) return std::nullopt;
        // Of several windows with this class, the first in the stacking order wins. at() throws
        // for a missing key, so each handle in z_order must also be in the windows map.
        for (win::Hwnd h : m.desktop.z_order)
            if (m.desktop.windows.at(h).class_name == class_name) return h;
        return std::nullopt;
    });
}

// A child's handle is worked out as the parent's plus one plus its place in child_classes: under
// parent 0x100 the second class gives 0x102. It stays the same from call to call while the list
// does not change. Of two equal classes the first is found.
std::optional<win::Hwnd> SimWindowSystem::find_child_window(win::Hwnd parent,
                                                            std::u16string_view class_name) const {
    return desktop_.access([&](SimModel& m) -> std::optional<win::Hwnd> {
        m.journal.count(call::kFindWindowEx);
        const SimWindow* w = m.desktop.find(parent);
        if (!w || m.faults.take(call::kFindWindowEx, parent, class_name)) return std::nullopt;
        // Children are not windows of the desktop model; a child is told by its class and parent.
        for (std::size_t i = 0; i < w->child_classes.size(); ++i)
            if (w->child_classes[i] == class_name) return parent + 1 + i;
        return std::nullopt;
    });
}

// An empty list means a desktop without monitors; nullopt means that the call failed.
std::optional<std::vector<win::Hmonitor>> SimWindowSystem::enum_display_monitors() const {
    return desktop_.access([&](SimModel& m) -> std::optional<std::vector<win::Hmonitor>> {
        m.journal.count(call::kEnumDisplayMonitors);
        if (m.faults.take(call::kEnumDisplayMonitors)) return std::nullopt;
        std::vector<win::Hmonitor> out;
        for (const SimMonitor& monitor : m.desktop.monitors) out.push_back(monitor.handle);
        return out;
    });
}

std::optional<win::MonitorInfo> SimWindowSystem::monitor_info(win::Hmonitor monitor) const {
    return desktop_.access([&](SimModel& m) -> std::optional<win::MonitorInfo> {
        m.journal.count(call::kGetMonitorInfo);
        const SimMonitor* s = m.desktop.find_monitor(monitor);
        // The monitor's handle is passed as the fault's subject, where the window calls pass a
        // window.
        if (!s || m.faults.take(call::kGetMonitorInfo, monitor)) return std::nullopt;
        return win::MonitorInfo{.monitor = s->bounds,
                                .work = s->work,
                                .flags = s->primary ? win::kMonitorInfoPrimary : 0u,
                                .device = s->device};
    });
}

std::optional<win::Hmonitor> SimWindowSystem::monitor_from_window(win::Hwnd window) const {
    return desktop_.access([&](SimModel& m) -> std::optional<win::Hmonitor> {
        m.journal.count(call::kMonitorFromWindow);
        const SimWindow* w = m.desktop.find(window);
        if (!w || m.faults.take(call::kMonitorFromWindow, window)) return std::nullopt;
        const SimMonitor* monitor = m.desktop.monitor_of(*w);
        // No primary monitor is put in here as a stopgap: if monitor_of finds none, the answer is
        // nullopt, the same as for an unknown window or a fault.
        if (!monitor) return std::nullopt;
        return monitor->handle;
    });
}

}  // namespace ostrel::platform::sim
