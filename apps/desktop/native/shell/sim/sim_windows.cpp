/*
 * Window labels are tied here to handles on the simulated desktop, with traffic in both
 * directions. A call finds the handle by label, then queries or changes the desktop, which holds
 * the live position, visibility and focus, while settings stay in the record. Reports from the
 * desktop come in through on_desktop_event, which names the window and passes the news to the
 * listener. A label is reserved before its window is made, and a destroyed window's handle is
 * remembered until the desktop reports it closed. The one mutex guards these records and is
 * released before the listener is called.
 */
#include "shell/sim/sim_windows.hpp"

#include <algorithm>

#include "ostrel-core/support/try.hpp"
#include "ostrel-platform-windows/utf16.hpp"
#include "shell/pixels.hpp"

namespace ostrel::desktop::shell {

namespace {

using platform::sim::Hwnd;
using platform::sim::Rect;
namespace sim = platform::sim;

// What a framed window's border and title bar add to its page, in physical pixels.
constexpr sim::Insets kFrame{8, 31, 8, 8};
constexpr std::u16string_view kWindowClass = u"KESTOVAN";

// Something larger than the room starts at its near edge instead of spilling out before it. With
// start 0, room 1920 and size 816 the result is 552.
std::int32_t centred(std::int32_t start, std::int64_t room, std::int64_t size) {
    return static_cast<std::int32_t>(start + (room > size ? (room - size) / 2 : 0));
}

// Reversed or equal edges give 0. The subtraction is made in 64 bits because two 32-bit edges can
// lie further apart than a signed 32-bit number can hold.
std::uint32_t extent(std::int32_t from, std::int32_t to) {
    return to > from ? static_cast<std::uint32_t>(std::int64_t{to} - from) : 0;
}

PhysicalSize size_of(const Rect& r) { return {extent(r.left, r.right), extent(r.top, r.bottom)}; }

ScreenRect screen_rect(const Rect& r) {
    return {r.left, r.top, extent(r.left, r.right), extent(r.top, r.bottom)};
}

// The far edges are added in 64 bits and then passed through saturate_i32, so a large size or
// position does not wrap round to a negative edge.
Rect sized(std::int32_t left, std::int32_t top, PhysicalSize size) {
    return {left, top, saturate_i32(std::int64_t{left} + size.width),
            saturate_i32(std::int64_t{top} + size.height)};
}

MonitorInfo monitor_info(const sim::MonitorState& m) {
    return {platform::from_utf16(m.device), screen_rect(m.bounds), screen_rect(m.work), m.scale};
}

}  // namespace

ShellError no_window(std::string_view label) {
    return ShellError(shell_error::Refused{"window " + std::string(label) + " not found"});
}

SimWindows::SimWindows(sim::SimDesktop& desktop, Listener& listener)
    : desktop_(desktop), listener_(listener) {
    subscription_ = desktop_.subscribe([this](const sim::WindowEvent& event) { on_desktop_event(event); });
}

// The subscribed callback holds a pointer to this object, so it is removed here, before the mutex
// and maps it uses are destroyed.
SimWindows::~SimWindows() { desktop_.unsubscribe(subscription_); }

// Gives a copy, so the caller can go on to the desktop without the lock; the copy can be out of
// date by then. A record with handle 0 is a label still being built and counts as not found.
std::optional<SimWindows::Window> SimWindows::lookup(std::string_view label) const {
    std::lock_guard lock(mutex_);
    auto it = windows_.find(label);
    if (it == windows_.end() || it->second.handle == 0) return std::nullopt;
    return it->second;
}

// Joins the copied record with the desktop's present state, fetched after the lock is released. A
// window the desktop no longer knows gives the same error as an unknown label.
ShellResult<std::pair<SimWindows::Window, sim::WindowState>> SimWindows::live(std::string_view label) const {
    auto record = lookup(label);
    if (!record) return std::unexpected(no_window(label));
    auto state = desktop_.window(record->handle);
    if (!state) return std::unexpected(no_window(label));
    return std::pair{std::move(*record), std::move(*state)};
}

// The scale stored in the record is only the fallback for when the desktop names no monitor for
// the window.
double SimWindows::scale_of(const Window& w) const {
    auto monitor = desktop_.monitor_of(w.handle);
    return monitor ? monitor->scale : w.scale;
}

WindowSnapshot SimWindows::snapshot(const Window& w, const sim::WindowState& s) const {
    return WindowSnapshot{
        .label = w.label,
        .handle = s.handle,
        .visible = s.visible,
        .minimized = s.minimized,
        .focused = s.focused,
        .always_on_top = s.topmost,
        .position = {s.outer.left, s.outer.top},
        .inner = size_of(s.inner),
        .outer = size_of(s.outer),
        .scale_factor = scale_of(w),
        .settings = w.settings,
    };
}

// Records are changed and events collected under the lock, then delivered after it is released.
// The listener may thus call back into this registry, whose methods take the same mutex.
void SimWindows::on_desktop_event(const sim::WindowEvent& e) {
    LabelledWindowEvents events;
    bool close_requested = false;
    bool closed_by_desktop = false;
    std::string label;
    {
        std::lock_guard lock(mutex_);
        // The map is keyed by label while reports carry a handle, so this is a search through the
        // values.
        auto it = std::ranges::find_if(windows_,
                                       [&](const auto& entry) { return entry.second.handle == e.window; });
        if (it == windows_.end()) {
            // A window the program destroyed: only its going is still to tell.
            auto gone = departed_.find(e.window);
            if (gone == departed_.end()) return;  // another program's window
            // Late reports of other kinds, such as a focus change after destroy, are dropped. The
            // entry stays until Closed comes and is then removed, so the destroyed event goes out
            // once.
            if (e.kind != sim::WindowEventKind::Closed) return;
            events.emplace_back(gone->second, WindowEvent::destroyed());
            departed_.erase(gone);
        } else {
            Window& w = it->second;
            // Copied because the Closed case erases the record, after which w is no longer valid
            // but the label is still needed below.
            label = w.label;
            switch (e.kind) {
                case sim::WindowEventKind::CloseRequested:
                    close_requested = true;
                    break;
                case sim::WindowEventKind::Closed:
                    // Gone without the program destroying it.
                    events.emplace_back(label, WindowEvent::destroyed());
                    windows_.erase(it);
                    closed_by_desktop = true;
                    break;
                case sim::WindowEventKind::FocusChanged:
                    events.emplace_back(label, WindowEvent::focused(e.focused));
                    break;
                case sim::WindowEventKind::ScaleChanged:
                    // Kept as the value scale_of falls back on.
                    w.scale = e.scale;
                    events.emplace_back(label, WindowEvent::scale_factor_changed(e.scale));
                    break;
                case sim::WindowEventKind::Moved: {
                    // The report carries the outer rectangle, so the frame is taken off to get the
                    // page size. A framed window 816 wide and 639 high has an inner size of 800 by
                    // 600; without decorations nothing is taken off.
                    const sim::Insets f = w.settings.decorated ? kFrame : sim::Insets{};
                    const PhysicalSize inner{extent(e.rect.left + f.left, e.rect.right - f.right),
                                             extent(e.rect.top + f.top, e.rect.bottom - f.bottom)};
                    // The kind of event depends on the size alone: a report that changes both
                    // position and size is told as resized, not as moved as well.
                    events.emplace_back(
                        label, inner == w.last_inner ? WindowEvent::moved() : WindowEvent::resized());
                    w.last_inner = inner;
                    break;
                }
            }
        }
    }
    // The record stays in place, since a request closes nothing by itself. This case has collected
    // no events, so returning early loses none.
    if (close_requested) return listener_.close_requested(label);
    // The listener hears window_destroyed before the destroyed event. For a window in departed_
    // only the event is sent here, because destroy makes the window_destroyed call itself.
    if (closed_by_desktop) listener_.window_destroyed(label);
    if (!events.empty()) listener_.window_events(std::move(events));
}

bool SimWindows::has_window(std::string_view label) const { return lookup(label).has_value(); }

std::vector<std::string> SimWindows::window_labels() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> labels;
    // Labels come out in the map's sorted order, without those still being built.
    for (const auto& [label, w] : windows_)
        if (w.handle != 0) labels.push_back(label);
    return labels;
}

ShellResult<void> SimWindows::create_window(const config::WindowDefinition& def) {
    const std::string label(def.label);
    {
        // The label is taken before the desktop is asked, so two builds of one window cannot both run.
        std::lock_guard lock(mutex_);
        // A placeholder counts as taken here although has_window still answers false for it.
        if (windows_.contains(label))
            return std::unexpected(
                ShellError(shell_error::Refused{"a window labelled " + label + " exists"}));
        Window placeholder;
        placeholder.label = label;
        windows_.emplace(label, std::move(placeholder));
    }
    const auto monitors = desktop_.monitors();
    auto primary = std::ranges::find_if(monitors, &sim::MonitorState::primary);
    // The first monitor stands in when none is marked primary. With no monitors at all, scale 1
    // and a work area of 1920 by 1040 are assumed.
    if (primary == monitors.end()) primary = monitors.begin();
    const double s = primary == monitors.end() ? 1.0 : primary->scale;
    const Rect area = primary == monitors.end() ? Rect{0, 0, 1920, 1040} : primary->work;

    Window w;
    w.label = label;
    WindowSettings& settings = w.settings;
    settings.title = def.title;
    settings.decorated = def.decorations;
    settings.resizable = def.resizable;
    settings.maximizable = def.maximizable;
    settings.minimizable = def.minimizable;
    settings.closable = def.closable;
    settings.skip_taskbar = def.skip_taskbar;
    // Sizes in the definition are scaled to physical pixels by the chosen monitor's scale, so a
    // width of 800 at scale 1.5 is kept as 1200.
    if (def.min_size)
        settings.min_inner = PhysicalSize{scaled(def.min_size->width, s), scaled(def.min_size->height, s)};
    if (def.max_size)
        settings.max_inner = PhysicalSize{scaled(def.max_size->width, s), scaled(def.max_size->height, s)};
    w.scale = s;
    // Starts as the requested page size, so a first report with that same size is told as a move
    // and not as a resize.
    w.last_inner = {scaled(def.size.width, s), scaled(def.size.height, s)};
    const sim::Insets frame = def.decorations ? kFrame : sim::Insets{};
    // The definition gives the page size, while the desktop is asked for the outer rectangle. At
    // scale 1 a framed 800 by 600 page becomes 816 by 639, which centred in a work area of 1920 by
    // 1040 lands at 552, 200.
    const PhysicalSize outer{w.last_inner.width + static_cast<std::uint32_t>(frame.left + frame.right),
                             w.last_inner.height + static_cast<std::uint32_t>(frame.top + frame.bottom)};
    const std::int32_t left =
        def.center ? centred(area.left, std::int64_t{area.right} - area.left, outer.width) : area.left;
    const std::int32_t top =
        def.center ? centred(area.top, std::int64_t{area.bottom} - area.top, outer.height) : area.top;

    std::uint32_t ex_style = 0;
    if (def.always_on_top) ex_style |= platform::win::ex_style::kTopmost;
    if (def.skip_taskbar) ex_style |= platform::win::ex_style::kToolWindow;
    sim::NewWindow wanted;
    wanted.class_name = std::u16string(kWindowClass);
    wanted.title = platform::to_utf16(def.title);
    wanted.ex_style = ex_style;
    wanted.visible = def.visible;
    wanted.rect = sized(left, top, outer);
    wanted.frame = frame;
    // The record has no handle until the desktop returns one, so reports about this window raised
    // during the call match nothing and are dropped.
    w.handle = desktop_.create_window(std::move(wanted));
    const Hwnd handle = w.handle;
    {
        std::lock_guard lock(mutex_);
        // Replaces the placeholder. From here on lookup finds the label and events can be matched
        // to the handle.
        windows_[label] = std::move(w);
    }
    // Focused once the shell knows the window, so the focus event names it.
    if (def.visible && def.focus) desktop_.focus(handle);
    return {};
}

ShellResult<void> SimWindows::show(std::string_view label) {
    auto w = lookup(label);
    if (!w) return std::unexpected(no_window(label));
    desktop_.set_visible(w->handle, true);
    // Told on every successful call, even when the window was visible already; hide makes no such
    // call.
    listener_.window_shown(label);
    return {};
}

ShellResult<void> SimWindows::hide(std::string_view label) {
    auto w = lookup(label);
    if (!w) return std::unexpected(no_window(label));
    desktop_.set_visible(w->handle, false);
    return {};
}

ShellResult<void> SimWindows::unminimize(std::string_view label) {
    OSTREL_TRY(found, live(label));
    // A window that is not minimised is left alone, and the call still succeeds.
    if (found.second.minimized) desktop_.restore(found.first.handle);
    return {};
}

ShellResult<void> SimWindows::set_focus(std::string_view label) {
    OSTREL_TRY(found, live(label));
    // A hidden or minimised window cannot take the keyboard; the request does nothing.
    if (found.second.visible && !found.second.minimized) desktop_.focus(found.first.handle);
    return {};
}

ShellResult<void> SimWindows::destroy(std::string_view label) {
    NativeHandle handle = 0;
    {
        std::lock_guard lock(mutex_);
        auto it = windows_.find(label);
        if (it == windows_.end() || it->second.handle == 0) return std::unexpected(no_window(label));
        handle = it->second.handle;
        // The handle is noted as departed before the desktop is asked, because the Closed report
        // may arrive during destroy_window or afterwards. It also has to precede the erase, which
        // destroys the label being copied.
        departed_.emplace(handle, it->second.label);
        // The label is free for a new window as soon as the lock is released, even if the old
        // one's Closed report is still to come; that report is matched by handle.
        windows_.erase(it);
    }
    desktop_.destroy_window(handle);
    listener_.window_destroyed(label);
    return {};
}

ShellResult<bool> SimWindows::is_visible(std::string_view label) const {
    OSTREL_TRY(found, live(label));
    return found.second.visible;
}

ShellResult<bool> SimWindows::is_minimized(std::string_view label) const {
    OSTREL_TRY(found, live(label));
    return found.second.minimized;
}

ShellResult<bool> SimWindows::is_focused(std::string_view label) const {
    OSTREL_TRY(found, live(label));
    return found.second.focused;
}

ShellResult<double> SimWindows::scale_factor(std::string_view label) const {
    // Needs only the record, not the desktop's state, so the last known scale can still be given
    // when the desktop has no monitor for the window.
    auto w = lookup(label);
    if (!w) return std::unexpected(no_window(label));
    return scale_of(*w);
}

ShellResult<PhysicalSize> SimWindows::inner_size(std::string_view label) const {
    OSTREL_TRY(found, live(label));
    return size_of(found.second.inner);
}

ShellResult<PhysicalSize> SimWindows::outer_size(std::string_view label) const {
    OSTREL_TRY(found, live(label));
    return size_of(found.second.outer);
}

ShellResult<PhysicalPosition> SimWindows::outer_position(std::string_view label) const {
    OSTREL_TRY(found, live(label));
    return PhysicalPosition{found.second.outer.left, found.second.outer.top};
}

ShellResult<std::optional<MonitorInfo>> SimWindows::current_monitor(std::string_view label) const {
    auto w = lookup(label);
    if (!w) return std::unexpected(no_window(label));
    auto monitor = desktop_.monitor_of(w->handle);
    // An unknown label is an error, whereas a known window on no monitor is a success with an
    // empty value.
    if (!monitor) return std::optional<MonitorInfo>{};
    return std::optional<MonitorInfo>(monitor_info(*monitor));
}

std::optional<NativeHandle> SimWindows::native_handle(std::string_view label) const {
    auto w = lookup(label);
    // A window still being made gives an empty result, never a handle of 0.
    return w ? std::optional<NativeHandle>(w->handle) : std::nullopt;
}

std::optional<MonitorInfo> SimWindows::primary_monitor() const {
    const auto monitors = desktop_.monitors();
    auto primary = std::ranges::find_if(monitors, &sim::MonitorState::primary);
    // The same choice of monitor as in create_window, except that having no monitors gives an
    // empty result here instead of assumed values.
    if (primary == monitors.end()) primary = monitors.begin();
    if (primary == monitors.end()) return std::nullopt;
    return monitor_info(*primary);
}

std::vector<MonitorInfo> SimWindows::available_monitors() const {
    std::vector<MonitorInfo> out;
    for (const auto& m : desktop_.monitors()) out.push_back(monitor_info(m));
    return out;
}

ShellResult<void> SimWindows::set_min_inner_size(std::string_view label, std::optional<PhysicalSize> size) {
    OSTREL_TRY(found, live(label));
    {
        std::lock_guard lock(mutex_);
        // Looked up again because the lock was released after live, and the window may have gone
        // since. What live returned is a copy, so changing that would not be kept.
        if (auto it = windows_.find(label); it != windows_.end()) it->second.settings.min_inner = size;
    }
    const PhysicalSize inner = size_of(found.second.inner);
    // Only a side that is too short grows: a page of 800 by 600 with a minimum of 1000 by 500
    // becomes 1000 by 600. Clearing the minimum resizes nothing.
    if (size && (inner.width < size->width || inner.height < size->height))
        desktop_.set_inner_rect(found.first.handle, sized(found.second.inner.left, found.second.inner.top,
                                                          {std::max(inner.width, size->width),
                                                           std::max(inner.height, size->height)}));
    return {};
}

ShellResult<void> SimWindows::set_inner_size(std::string_view label, PhysicalSize size) {
    OSTREL_TRY(found, live(label));
    const Window& w = found.first;
    // The system keeps a window inside its size limits, whoever asks.
    if (const auto& max = w.settings.max_inner)
        size = {std::min(size.width, max->width), std::min(size.height, max->height)};
    // Applied after the maximum, so the minimum wins where the two conflict. A request for 500 by
    // 2000 with a maximum of 1200 by 900 and a minimum of 640 by 480 ends as 640 by 900.
    if (const auto& min = w.settings.min_inner)
        size = {std::max(size.width, min->width), std::max(size.height, min->height)};
    // The page's top left corner stays where it is; the right and bottom edges move.
    desktop_.set_inner_rect(w.handle, sized(found.second.inner.left, found.second.inner.top, size));
    return {};
}

ShellResult<void> SimWindows::set_outer_position(std::string_view label, PhysicalPosition position) {
    OSTREL_TRY(found, live(label));
    // The current outer size is passed along with the new corner, so the window moves without
    // being resized.
    desktop_.set_outer_rect(found.first.handle, sized(position.x, position.y, size_of(found.second.outer)));
    return {};
}

ShellResult<void> SimWindows::set_theme(std::string_view label, std::optional<Theme> theme) {
    std::lock_guard lock(mutex_);
    auto it = windows_.find(label);
    if (it == windows_.end() || it->second.handle == 0) return std::unexpected(no_window(label));
    // The theme is only recorded and shows up in snapshots; the desktop is not told.
    it->second.settings.theme = theme;
    return {};
}

ShellResult<void> SimWindows::set_icons(std::string_view label, const RgbaImage& small_icon,
                                        const RgbaImage& big_icon) {
    // Both images are checked before anything is stored, so a bad big icon leaves the earlier
    // small one in place. Each must hold four bytes per pixel.
    for (const auto* icon : {&small_icon, &big_icon})
        if (icon->width == 0 || icon->rgba.size() != std::size_t{icon->width} * icon->height * 4)
            return std::unexpected(
                ShellError(shell_error::Refused{"the icon's pixels do not match its size"}));
    std::lock_guard lock(mutex_);
    auto it = windows_.find(label);
    if (it == windows_.end() || it->second.handle == 0) return std::unexpected(no_window(label));
    // Only the widths are kept, not the pixels.
    it->second.settings.small_icon = small_icon.width;
    it->second.settings.big_icon = big_icon.width;
    return {};
}

std::optional<NativeHandle> SimWindows::foreground_window() const { return desktop_.foreground(); }

PhysicalPosition SimWindows::cursor_position() const {
    const auto cursor = desktop_.cursor();
    return {cursor.position.x, cursor.position.y};
}

ShellResult<void> SimWindows::request_close(std::string_view label) {
    auto w = lookup(label);
    if (!w) return std::unexpected(no_window(label));
    // The record is not touched here; the request comes back from the desktop as a CloseRequested
    // report, which on_desktop_event hands to the listener.
    desktop_.request_close(w->handle);
    return {};
}

NativeHandle SimWindows::focus_other_program(std::string title) {
    // The new window gets no record in windows_, so on_desktop_event ignores reports about it. The
    // returned handle is the way to refer to it.
    return desktop_.add_app_window(
        {.image_path = u"C:\\Windows\\System32\\notepad.exe", .app_user_model_id = {}, .openable = true},
        {.title = platform::to_utf16(title), .activate = true});
}

void SimWindows::focus_desktop() {
    desktop_.access([](sim::SimModel& m) { m.desktop.set_foreground(std::nullopt); });
}

void SimWindows::set_cursor_position(PhysicalPosition position) {
    desktop_.move_cursor({position.x, position.y});
}

std::optional<WindowSnapshot> SimWindows::window_state(std::string_view label) const {
    auto found = live(label);
    if (!found) return std::nullopt;
    return snapshot(found->first, found->second);
}

std::vector<WindowSnapshot> SimWindows::window_states() const {
    std::vector<WindowSnapshot> all;
    // The lock is not held across the loop, so the snapshots are taken one after another and not
    // at a single moment. A window that goes after its label was listed is left out.
    for (const auto& label : window_labels())
        if (auto s = window_state(label)) all.push_back(std::move(*s));
    return all;
}
}  // namespace ostrel::desktop::shell
