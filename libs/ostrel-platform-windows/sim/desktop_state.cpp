/*
 * Carries out the window rules of the simulated desktop: z-order, foreground, moves, show commands
 * and the choice of monitor. Handles in z_order are looked up in windows without a check, so both
 * must hold the same set; add_window and destroy_window change them together. Showing, hiding and
 * destroying windows pass through foreground_leaves and move, which queue what happened in
 * pending_events in the order it took place. Nothing here locks or calls a listener; the holder of
 * the state does both.
 */
#include "ostrel-platform-windows/sim/desktop_state.hpp"

#include "ostrel-platform-windows/sim/new_items.hpp"

#include <algorithm>
#include <limits>

namespace ostrel::platform::sim {
namespace {

// Length shared by two ranges, 0 when they are apart: 0 to 100 and 60 to 200 share 40. The
// subtraction is done in 64 bits so that far-off coordinates cannot overflow.
std::int64_t overlap(std::int32_t a0, std::int32_t a1, std::int32_t b0, std::int32_t b1) {
    return std::max<std::int64_t>(0, std::int64_t{std::min(a1, b1)} - std::max(a0, b0));
}

// The gap between two ranges, 0 when they meet.
std::int64_t gap(std::int32_t a0, std::int32_t a1, std::int32_t b0, std::int32_t b1) {
    if (a1 <= b0) return std::int64_t{b0} - a1;
    if (b1 <= a0) return std::int64_t{a0} - b1;
    return 0;
}

Rect inflate(const Rect& r, const Insets& by) {
    return Rect{r.left - by.left, r.top - by.top, r.right + by.right, r.bottom + by.bottom};
}

// The wish to be maximised, minimised or in front is not copied; open_window applies it once the
// window has a handle. The handle stays 0 until add_window sets it.
SimWindow window_from_new(const NewWindow& wanted) {
    SimWindow w;
    w.class_name = wanted.class_name;
    w.title = wanted.title;
    w.pid = wanted.pid;
    w.ex_style = wanted.ex_style;
    w.visible = wanted.visible;
    w.rect = wanted.rect;
    w.normal_rect = wanted.rect;
    w.frame = wanted.frame;
    w.cloaked = wanted.cloaked;
    w.owner = wanted.owner;
    w.child_classes = wanted.child_classes;
    w.foreground_rule = wanted.foreground_rule;
    w.foreground_delay = wanted.foreground_delay;
    return w;
}

}  // namespace

SimWindow* DesktopState::find(Hwnd handle) {
    auto it = windows.find(handle);
    return it == windows.end() ? nullptr : &it->second;
}

const SimWindow* DesktopState::find(Hwnd handle) const {
    auto it = windows.find(handle);
    return it == windows.end() ? nullptr : &it->second;
}

const SimMonitor* DesktopState::find_monitor(Hmonitor handle) const {
    for (const SimMonitor& m : monitors)
        if (m.handle == handle) return &m;
    return nullptr;
}

const SimProcess* DesktopState::find_process(std::uint32_t pid) const {
    auto it = processes.find(pid);
    return it == processes.end() ? nullptr : &it->second;
}

std::uint32_t DesktopState::add_process(SimProcess process) {
    // Pid 0 asks for a free one. With 1000 already taken by hand, the process gets 1004 and the
    // counter moves to 1008. A pid given by the caller replaces the process stored under it.
    if (process.pid == 0) {
        while (processes.contains(next_pid)) next_pid += 4;
        process.pid = next_pid;
        next_pid += 4;
    }
    const std::uint32_t pid = process.pid;
    processes.insert_or_assign(pid, std::move(process));
    return pid;
}

Hwnd DesktopState::add_window(SimWindow window, bool at_bottom) {
    window.handle = next_window;
    next_window += 0x10;
    const Hwnd handle = window.handle;
    // Read before the window is moved into the map.
    const bool topmost = window.topmost();
    windows.emplace(handle, std::move(window));
    if (at_bottom) {
        z_order.push_back(handle);
    } else {
        // On top of its band: the topmost windows stay above.
        auto at = topmost ? z_order.begin() : std::find_if(z_order.begin(), z_order.end(), [&](Hwnd h) {
            return !windows.at(h).topmost();
        });
        z_order.insert(at, handle);
    }
    return handle;
}

Hwnd DesktopState::open_window(const NewWindow& wanted) {
    // A new window has no history to tell: what it took to put it in its state is not an event.
    const std::size_t told_before = pending_events.size();
    const Hwnd handle = add_window(window_from_new(wanted), wanted.at_bottom);
    // Maximising goes first so that a window wanted both ways remembers it was maximised and
    // returns to that when restored.
    if (wanted.maximized) show(handle, win::ShowCommand::Maximize);
    if (wanted.minimized) show(handle, win::ShowCommand::Minimize);
    // Cuts back to the earlier length instead of clearing, which keeps events of other windows
    // still waiting to be told. Activation follows the cut, so its focus change is reported.
    pending_events.resize(told_before);
    if (wanted.activate) set_foreground(handle);
    return handle;
}

void DesktopState::destroy_window(Hwnd handle) {
    if (!windows.contains(handle)) return;
    // Must run while the window still exists: set_foreground tells of lost focus only for a window
    // it can find, and listeners thus hear of that before Closed.
    foreground_leaves(handle);
    windows.erase(handle);
    std::erase(z_order, handle);
    emit({.kind = WindowEventKind::Closed, .window = handle});
}

void DesktopState::end_process(std::uint32_t pid) {
    // The handles are gathered first because destroy_window erases from z_order, which would upset
    // a loop running over it.
    std::vector<Hwnd> gone;
    for (Hwnd h : z_order)
        if (windows.at(h).pid == pid) gone.push_back(h);
    for (Hwnd h : gone) destroy_window(h);
    processes.erase(pid);
}

void DesktopState::raise(Hwnd handle) {
    const SimWindow* window = find(handle);
    if (!window) return;
    std::erase(z_order, handle);
    auto at = window->topmost() ? z_order.begin() : std::find_if(z_order.begin(), z_order.end(), [&](Hwnd h) {
        return !windows.at(h).topmost();
    });
    z_order.insert(at, handle);
}

void DesktopState::lower_to_bottom(Hwnd handle) {
    SimWindow* window = find(handle);
    if (!window) return;
    // A window sent to the bottom loses its topmost place, as in Windows.
    window->ex_style &= ~win::ex_style::kTopmost;
    std::erase(z_order, handle);
    z_order.push_back(handle);
}

void DesktopState::insert_after(Hwnd handle, Hwnd after) {
    if (handle == after || !find(handle) || !find(after)) return;
    std::erase(z_order, handle);
    // Looked up after the erase, since removing the handle may shift the position of the other
    // window.
    auto at = std::find(z_order.begin(), z_order.end(), after);
    z_order.insert(at + 1, handle);
}

void DesktopState::set_topmost(Hwnd handle, bool topmost) {
    SimWindow* window = find(handle);
    if (!window) return;
    if (topmost)
        window->ex_style |= win::ex_style::kTopmost;
    else
        window->ex_style &= ~win::ex_style::kTopmost;
    // The changed style puts the window in another band, so it is placed again, at the top of that
    // band.
    raise(handle);
}

void DesktopState::set_foreground(std::optional<Hwnd> handle) {
    if (handle && !find(*handle)) return;
    // Raised even when it already has the foreground; in that case no event follows.
    if (handle) raise(*handle);
    if (foreground == handle) return;
    const std::optional<Hwnd> before = foreground;
    foreground = handle;
    if (before && find(*before))
        emit({.kind = WindowEventKind::FocusChanged, .window = *before, .focused = false});
    if (handle) emit({.kind = WindowEventKind::FocusChanged, .window = *handle, .focused = true});
}

void DesktopState::foreground_leaves(Hwnd handle) {
    if (foreground != handle) return;
    for (Hwnd h : z_order) {
        const SimWindow& w = windows.at(h);
        if (h != handle && w.visible && !w.iconic && (w.ex_style & win::ex_style::kNoActivate) == 0) {
            // Raising the chosen window reorders z_order, the very list being walked, so the loop
            // must end here.
            set_foreground(h);
            return;
        }
    }
    set_foreground(std::nullopt);
}

void DesktopState::move(Hwnd handle, const Rect& rect) {
    SimWindow* window = find(handle);
    if (!window) return;
    // Taken before the rectangle changes. Going from a monitor of scale 1.0 to one of 1.5 queues
    // Moved and then ScaleChanged with 1.5; without monitors both sides count as 1.0.
    const SimMonitor* before = monitor_of(*window);
    const double scale_before = before ? before->scale : 1.0;
    const Rect old = window->rect;
    window->rect = rect;
    // A maximised window keeps the place it will return to, so callers must set or clear zoomed
    // before calling move.
    if (!window->zoomed) window->normal_rect = rect;
    if (old != rect) emit({.kind = WindowEventKind::Moved, .window = handle, .rect = rect});
    const SimMonitor* after = monitor_of(*window);
    const double scale_after = after ? after->scale : 1.0;
    if (scale_after != scale_before)
        emit({.kind = WindowEventKind::ScaleChanged, .window = handle, .scale = scale_after});
}

void DesktopState::show(Hwnd handle, win::ShowCommand command) {
    SimWindow* window = find(handle);
    if (!window) return;
    using win::ShowCommand;
    switch (command) {
        case ShowCommand::Hide:
            window->visible = false;
            foreground_leaves(handle);
            return;
        case ShowCommand::Show:
            window->visible = true;
            return;
        case ShowCommand::ShowMinimized:
        case ShowCommand::Minimize:
            window->visible = true;
            // Minimising twice must not save the state again: zoomed is already false by then, and
            // the window would forget it was maximised.
            if (!window->iconic) {
                window->zoomed_before_minimise = window->zoomed;
                window->zoomed = false;
                window->iconic = true;
            }
            foreground_leaves(handle);
            return;
        case ShowCommand::Maximize: {
            window->visible = true;
            const bool was_iconic = window->iconic;
            window->iconic = false;
            // For a window already maximised or minimised, rect may be the enlarged one, so the
            // stored normal place is left alone.
            if (!window->zoomed && !was_iconic) window->normal_rect = window->rect;
            window->zoomed = true;
            // Judged by the normal place. With a work area of 0, 0, 1920, 1040 and a frame of 8
            // per side, the window ends up at -8, -8, 1928, 1048.
            const SimMonitor* monitor = monitor_nearest(window->normal_rect);
            // A maximised window's frame reaches past the work area, as on Windows.
            move(handle, monitor ? inflate(monitor->work, window->frame) : window->rect);
            return;
        }
        case ShowCommand::ShowNormal:
        case ShowCommand::Restore:
            window->visible = true;
            // A window minimised while maximised comes back maximised with the rect it kept; a
            // second restore takes it to its normal place.
            if (window->iconic) {
                window->iconic = false;
                window->zoomed = window->zoomed_before_minimise;
                if (!window->zoomed) move(handle, window->normal_rect);
                return;
            }
            if (window->zoomed) {
                window->zoomed = false;
                move(handle, window->normal_rect);
            }
            return;
        case ShowCommand::ShowNoActivate:
            // Its most recent normal size and place, without activating it.
            window->visible = true;
            window->iconic = false;
            window->zoomed = false;
            move(handle, window->normal_rect);
            return;
    }
}

const SimMonitor* DesktopState::monitor_nearest(const Rect& rect) const {
    const SimMonitor* best = nullptr;
    std::int64_t best_area = 0;
    for (const SimMonitor& m : monitors) {
        const std::int64_t area = overlap(rect.left, rect.right, m.bounds.left, m.bounds.right) *
                                  overlap(rect.top, rect.bottom, m.bounds.top, m.bounds.bottom);
        // Strictly greater, so on equal overlap the monitor listed first wins. A rectangle with no
        // overlap at all, an empty one included, falls through to the distance search.
        if (area > best_area) best = &m, best_area = area;
    }
    if (best) return best;
    std::int64_t best_distance = std::numeric_limits<std::int64_t>::max();
    for (const SimMonitor& m : monitors) {
        const std::int64_t dx = gap(rect.left, rect.right, m.bounds.left, m.bounds.right);
        const std::int64_t dy = gap(rect.top, rect.bottom, m.bounds.top, m.bounds.bottom);
        // Squared distance is enough for comparing: gaps of 30 across and 40 down give 2500.
        const std::int64_t distance = dx * dx + dy * dy;
        if (distance < best_distance) best = &m, best_distance = distance;
    }
    return best;
}

Rect DesktopState::placement_rect(const SimWindow& window) const {
    // A window minimised from maximised will return to rect, not to its normal place, so it is
    // judged by rect.
    return window.iconic && !window.zoomed_before_minimise ? window.normal_rect : window.rect;
}

const SimMonitor* DesktopState::monitor_of(const SimWindow& window) const {
    return monitor_nearest(placement_rect(window));
}

}  // namespace ostrel::platform::sim
