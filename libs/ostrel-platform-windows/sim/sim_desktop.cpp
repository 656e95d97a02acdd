/*
 * Holds the desktop's state and turns changes to it into events for the listeners. Nearly every
 * method passes a small piece of work to `access`, which first applies the scheduled changes that
 * are due, so even a plain query can change the model and set off events. Model operations queue
 * their events, and `deliver_events` empties that queue with the lock let go. The threads of
 * `run_thread` are kept apart under a second lock, and the destructor ends waits before it joins
 * them.
 */
#include "ostrel-platform-windows/sim/sim_desktop.hpp"

#include <algorithm>
#include <system_error>

#include "ostrel-platform-windows/utf16.hpp"

namespace ostrel::platform::sim {
namespace {

// In pixels, for both the default work area and the taskbar window, so that the two agree.
constexpr std::int32_t kTaskbarHeight = 40;

}  // namespace

// The program's own process is entered here, before any window can be, because `create_window`
// opens its windows under this pid.
SimDesktop::SimDesktop(const core::Clock& clock, Identity own) : clock_(clock) {
    model_.desktop.own_pid = own.pid;
    model_.desktop.add_process(SimProcess{.pid = own.pid, .image_path = std::move(own.image_path)});
}

SimDesktop::~SimDesktop() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so a waiting call cannot check the flag and then miss the wake-up.
        // It has to come before the joins: a thread blocked in `wait_until` with no deadline would
        // otherwise never end.
        closing_ = true;
        changed_.notify_all();
    }
    std::vector<RunningThread> threads;
    {
        std::lock_guard lock(threads_mutex_);
        threads.swap(threads_);
    }
    // Joined with neither lock held, since a body that is still running may call the desktop and
    // needs `mutex_` to finish.
    for (RunningThread& running : threads) running.thread.join();
}

// The empty work is enough: `access` applies what has come due, and `finish` wakes the calls that
// wait.
void SimDesktop::clock_moved() const {
    access([](SimModel&) {});
}

bool SimDesktop::run_thread(std::function<void()> body) const {
    std::lock_guard lock(threads_mutex_);
    // Threads that have finished are joined here, so a long run does not keep them all.
    std::erase_if(threads_, [](RunningThread& running) {
        // The flag is the last thing a thread sets, so the join below waits only for the thread to
        // wind up, not for its body.
        if (!running.finished->load()) return false;
        running.thread.join();
        return true;
    });
    // Shared between the thread and its entry, because entries move when the vector grows or is
    // swept while the thread still has to reach its flag.
    auto finished = std::make_shared<std::atomic<bool>>(false);
    try {
        threads_.push_back(RunningThread{std::thread([body = std::move(body), finished] {
                                             body();
                                             finished->store(true);
                                         }),
                                         finished});
    } catch (const std::system_error&) {
        // `std::thread` throws this when the system cannot start a thread; no entry has been added
        // then.
        return false;
    }
    return true;
}

std::uint32_t SimDesktop::own_pid() const {
    return access([](SimModel& m) { return m.desktop.own_pid; });
}

Hmonitor SimDesktop::add_monitor(const NewMonitor& wanted) {
    return access([&](SimModel& m) {
        DesktopState& d = m.desktop;
        SimMonitor monitor;
        monitor.handle = d.next_monitor++;
        monitor.bounds = wanted.bounds;
        // Without a wanted work area the taskbar's strip is cut off the bottom: bounds of 0, 0,
        // 1920, 1080 give a work area that ends at 1040.
        monitor.work = wanted.work.value_or(Rect{wanted.bounds.left, wanted.bounds.top, wanted.bounds.right,
                                                 wanted.bounds.bottom - kTaskbarHeight});
        monitor.primary = wanted.primary;
        // Numbered from the monitors already there, so the first one without a name becomes
        // \\.\DISPLAY1.
        monitor.device = wanted.device.empty()
                             ? to_utf16("\\\\.\\DISPLAY" + std::to_string(d.monitors.size() + 1))
                             : wanted.device;
        monitor.scale = wanted.scale;
        d.monitors.push_back(monitor);
        return monitor.handle;
    });
}

void SimDesktop::set_monitor_scale(Hmonitor handle, double scale) {
    access([&](SimModel& m) {
        DesktopState& d = m.desktop;
        auto it = std::find_if(d.monitors.begin(), d.monitors.end(),
                               [&](const SimMonitor& s) { return s.handle == handle; });
        // An unknown monitor or an unchanged scale tells the listeners nothing.
        if (it == d.monitors.end() || it->scale == scale) return;
        it->scale = scale;
        // Each window on this monitor gets its own event. Every handle in the z-order must also be
        // in `windows`, or `at` throws.
        for (Hwnd h : d.z_order)
            if (d.monitor_of(d.windows.at(h)) == &*it)
                d.emit({.kind = WindowEventKind::ScaleChanged, .window = h, .scale = scale});
    });
}

std::uint32_t SimDesktop::add_process(const NewProcess& wanted) {
    return access([&](SimModel& m) {
        return m.desktop.add_process(SimProcess{.image_path = wanted.image_path,
                                                .app_user_model_id = wanted.app_user_model_id,
                                                .openable = wanted.openable});
    });
}

void SimDesktop::end_process(std::uint32_t pid) {
    access([&](SimModel& m) { m.desktop.end_process(pid); });
}

Hwnd SimDesktop::add_window(const NewWindow& wanted) {
    return access([&](SimModel& m) { return m.desktop.open_window(wanted); });
}

Hwnd SimDesktop::add_app_window(const NewProcess& process, NewWindow window) {
    // Replaces any pid the caller put in `window`. The process and its window are made in two
    // separate accesses, so another thread can see the process before it has a window.
    window.pid = add_process(process);
    return add_window(window);
}

void SimDesktop::set_title(Hwnd window, std::u16string title) {
    access([&](SimModel& m) {
        // A handle that is not there is ignored, and a new title queues no event.
        if (SimWindow* w = m.desktop.find(window)) w->title = std::move(title);
    });
}

void SimDesktop::set_cloaked(Hwnd window, std::uint32_t cloaked) {
    access([&](SimModel& m) {
        if (SimWindow* w = m.desktop.find(window)) w->cloaked = cloaked;
    });
}

void SimDesktop::set_foreground_rule(Hwnd window, ForegroundRule rule, std::chrono::milliseconds delay) {
    access([&](SimModel& m) {
        if (SimWindow* w = m.desktop.find(window)) {
            w->foreground_rule = rule;
            w->foreground_delay = delay;
        }
    });
}

void SimDesktop::add_shell_windows() {
    const auto monitors_now = monitors();
    // Takes the monitor added first, whether or not it is the primary one, so monitors should be
    // added before this call. On a screen of 1920 by 1080 the taskbar covers 1040 to 1080.
    const Rect screen = monitors_now.empty() ? Rect{0, 0, 1920, 1080} : monitors_now.front().bounds;
    add_window(
        NewWindow{.class_name = u"Shell_TrayWnd",
                  .ex_style = win::ex_style::kTopmost | win::ex_style::kToolWindow,
                  .rect = Rect{screen.left, screen.bottom - kTaskbarHeight, screen.right, screen.bottom}});
    add_window(NewWindow{.class_name = u"Progman",
                         .title = u"Program Manager",
                         .rect = screen,
                         .child_classes = {u"SHELLDLL_DefView"},
                         .at_bottom = true});
}

Hwnd SimDesktop::create_window(NewWindow wanted) {
    // Whatever pid the caller set is replaced. The own pid is also what makes
    // `close_program_window` refuse these windows.
    wanted.pid = own_pid();
    return add_window(wanted);
}

void SimDesktop::destroy_window(Hwnd window) {
    access([&](SimModel& m) { m.desktop.destroy_window(window); });
}

void SimDesktop::set_visible(Hwnd window, bool visible) {
    access([&](SimModel& m) {
        m.desktop.show(window, visible ? win::ShowCommand::Show : win::ShowCommand::Hide);
    });
}

void SimDesktop::minimize(Hwnd window) {
    access([&](SimModel& m) { m.desktop.show(window, win::ShowCommand::Minimize); });
}

void SimDesktop::restore(Hwnd window) {
    access([&](SimModel& m) { m.desktop.show(window, win::ShowCommand::Restore); });
}

void SimDesktop::maximize(Hwnd window) {
    access([&](SimModel& m) { m.desktop.show(window, win::ShowCommand::Maximize); });
}

void SimDesktop::focus(Hwnd window) {
    access([&](SimModel& m) { m.desktop.set_foreground(window); });
}

void SimDesktop::set_topmost(Hwnd window, bool topmost) {
    access([&](SimModel& m) { m.desktop.set_topmost(window, topmost); });
}

void SimDesktop::set_outer_rect(Hwnd window, const Rect& rect) {
    access([&](SimModel& m) { m.desktop.move(window, rect); });
}

void SimDesktop::set_inner_rect(Hwnd window, const Rect& rect) {
    access([&](SimModel& m) {
        if (const SimWindow* w = m.desktop.find(window)) {
            // The frame is added on each side to get the outer rectangle. With insets of 8 left,
            // 31 top, 8 right and 8 bottom, an inner 100, 100, 500, 400 becomes an outer 92, 69,
            // 508, 408.
            const Insets f = w->frame;
            m.desktop.move(window, Rect{rect.left - f.left, rect.top - f.top, rect.right + f.right,
                                        rect.bottom + f.bottom});
        }
    });
}

// Reads `model_` directly, so the caller must hold the lock. It must not go through `access`, as
// the mutex is not recursive.
WindowState SimDesktop::state_of(const SimWindow& w) const {
    return WindowState{.handle = w.handle,
                       .class_name = w.class_name,
                       .title = w.title,
                       .pid = w.pid,
                       .ex_style = w.ex_style,
                       .visible = w.visible,
                       .minimized = w.iconic,
                       .maximized = w.zoomed,
                       .topmost = w.topmost(),
                       .focused = model_.desktop.foreground == w.handle,
                       .cloaked = w.cloaked,
                       .outer = w.rect,
                       .inner = w.inner_rect(),
                       .owner = w.owner};
}

std::optional<WindowState> SimDesktop::window(Hwnd window) const {
    return access([&](SimModel& m) -> std::optional<WindowState> {
        const SimWindow* w = m.desktop.find(window);
        if (!w) return std::nullopt;
        return state_of(*w);
    });
}

namespace {
MonitorState monitor_state(const SimMonitor& m) {
    return MonitorState{.handle = m.handle,
                        .bounds = m.bounds,
                        .work = m.work,
                        .primary = m.primary,
                        .device = m.device,
                        .scale = m.scale};
}
}  // namespace

// Empty in two cases: the window is not there, or the model finds no monitor for it.
std::optional<MonitorState> SimDesktop::monitor_of(Hwnd window) const {
    return access([&](SimModel& m) -> std::optional<MonitorState> {
        const SimWindow* w = m.desktop.find(window);
        if (!w) return std::nullopt;
        const SimMonitor* monitor = m.desktop.monitor_of(*w);
        if (!monitor) return std::nullopt;
        return monitor_state(*monitor);
    });
}

std::vector<MonitorState> SimDesktop::monitors() const {
    return access([](SimModel& m) {
        std::vector<MonitorState> out;
        for (const SimMonitor& monitor : m.desktop.monitors) out.push_back(monitor_state(monitor));
        return out;
    });
}

std::optional<Hwnd> SimDesktop::foreground() const {
    return access([](SimModel& m) { return m.desktop.foreground; });
}

std::vector<Hwnd> SimDesktop::z_order() const {
    return access([](SimModel& m) { return m.desktop.z_order; });
}

std::vector<SimProcess> SimDesktop::processes() const {
    return access([](SimModel& m) {
        std::vector<SimProcess> all;
        all.reserve(m.desktop.processes.size());
        for (const auto& [pid, process] : m.desktop.processes) all.push_back(process);
        return all;
    });
}

Cursor SimDesktop::cursor() const {
    return access([](SimModel& m) { return m.desktop.cursor; });
}

void SimDesktop::move_cursor(win::Point position) {
    access([&](SimModel& m) { m.desktop.cursor.position = position; });
}

void SimDesktop::set_mouse_buttons(std::uint32_t buttons) {
    access([&](SimModel& m) { m.desktop.cursor.buttons = buttons; });
}

void SimDesktop::request_close(Hwnd window) {
    access([&](SimModel& m) {
        // Only the event is queued; the window stays until its owner destroys it.
        if (m.desktop.find(window))
            m.desktop.emit({.kind = WindowEventKind::CloseRequested, .window = window});
    });
}

bool SimDesktop::close_program_window(Hwnd window) {
    return access([&](SimModel& m) {
        const SimWindow* found = m.desktop.find(window);
        if (!found || found->pid == 0 || found->pid == m.desktop.own_pid) return false;
        // Copied now, because `found` points into the model and must not be read once the window
        // is destroyed.
        const std::uint32_t pid = found->pid;
        m.desktop.destroy_window(window);
        // Asked after the window is destroyed, so that it does not count itself. A process with
        // two windows outlives the first close and ends with the second.
        const bool has_windows = std::ranges::any_of(
            m.desktop.windows, [&](const auto& entry) { return entry.second.pid == pid; });
        if (pid != 0 && !has_windows) m.desktop.end_process(pid);
        return true;
    });
}

ListenerId SimDesktop::subscribe(WindowListener listener) {
    std::lock_guard lock(mutex_);
    const ListenerId id = next_listener_++;
    // Held by shared pointer so that a delivery can keep the listener alive while it calls it,
    // even if it is removed meanwhile. One added during a delivery hears nothing of the batch
    // being told.
    listeners_.emplace_back(id, std::make_shared<WindowListener>(std::move(listener)));
    return id;
}

void SimDesktop::unsubscribe(ListenerId id) {
    std::unique_lock lock(mutex_);
    // Removed before the wait, so the next batch is told without it. The caller must not hold a
    // lock that a listener needs, or the wait and the delivery would block each other.
    std::erase_if(listeners_, [&](const auto& entry) { return entry.first == id; });
    // A delivery under way on another thread may hold a copy of the listener; wait until it is done.
    // On the delivering thread itself (a listener removing itself) there is nothing to wait for.
    if (delivering_ && delivering_thread_ != std::this_thread::get_id())
        delivered_.wait(lock, [&] { return !delivering_; });
}

void SimDesktop::fail(std::string_view call, Fault fault) {
    access([&](SimModel& m) { m.faults.add(call, std::move(fault)); });
}

void SimDesktop::clear_faults() {
    access([](SimModel& m) { m.faults.clear(); });
}

void SimDesktop::schedule(std::chrono::nanoseconds delay, ScheduledChange change) {
    // Counted from the injected clock's present time. Even a zero delay does not run in this
    // access, whose due changes were applied before the work began; it runs at the next one, or
    // when a waiting call looks again.
    access([&](SimModel& m) { m.schedule.emplace(clock_.now() + delay, std::move(change)); });
}

std::vector<std::string> SimDesktop::journal() const {
    return access([](SimModel& m) { return m.journal.lines; });
}

// The watcher and the keyboard input record are left as they are.
void SimDesktop::clear_journal() {
    access([](SimModel& m) {
        m.journal.lines.clear();
        m.journal.counts.clear();
    });
}

std::uint64_t SimDesktop::call_count(std::string_view call) const {
    return access([&](SimModel& m) { return m.journal.count_of(call); });
}

void SimDesktop::watch_calls(std::function<void(std::string_view call)> watcher) {
    access([&](SimModel& m) { m.journal.watcher = std::move(watcher); });
}

std::vector<std::vector<win::KeyboardInput>> SimDesktop::input_journal() const {
    return access([](SimModel& m) { return m.desktop.input_batches; });
}

std::u16string SimDesktop::received_text(Hwnd window) const {
    return access([&](SimModel& m) {
        // A window that has received nothing and a handle that never existed both give an empty
        // text.
        auto it = m.desktop.received_text.find(window);
        return it == m.desktop.received_text.end() ? std::u16string() : it->second;
    });
}

std::size_t SimDesktop::open_process_handles() const {
    return access([](SimModel& m) { return m.desktop.open_process_handles.size(); });
}

// The caller holds the lock. The time is read once, so one pass works to a fixed moment: at 500
// ms, changes due at 200 and 500 run in that order, and one due at 501 stays.
void SimDesktop::apply_due_changes() const {
    const auto now = clock_.now();
    while (!model_.schedule.empty() && model_.schedule.begin()->first <= now) {
        // Taken out of the schedule before it runs, because it gets the whole model and may
        // schedule further changes. One that it adds with a time already reached runs in this same
        // loop.
        ScheduledChange change = std::move(model_.schedule.begin()->second);
        model_.schedule.erase(model_.schedule.begin());
        change(model_);
    }
}

// Called by `finish` with the lock held, events waiting and no delivery under way.
void SimDesktop::deliver_events(std::unique_lock<std::mutex> lock) const {
    // One thread tells the events at a time, so listeners hear them in the order they happened; a
    // thread that finds a delivery under way leaves its events to it.
    delivering_ = true;
    delivering_thread_ = std::this_thread::get_id();
    struct Done {
        std::unique_lock<std::mutex>& lock;
        const SimDesktop& desktop;
        // Runs even when a listener throws. Were `delivering_` left true, no later event would be
        // told and `unsubscribe` on another thread would wait for ever. The flags are guarded by
        // the lock, so it is taken back first.
        ~Done() {
            if (!lock.owns_lock()) lock.lock();
            desktop.delivering_ = false;
            desktop.delivering_thread_ = {};
            desktop.delivered_.notify_all();
        }
    } done{lock, *this};
    // Checked again under the lock after each batch. If a listener moves a window, its own call
    // returns without telling the new event, and the next round here picks it up.
    while (!model_.desktop.pending_events.empty()) {
        const std::vector<WindowEvent> batch = std::exchange(model_.desktop.pending_events, {});
        // A copy, so listeners may subscribe and unsubscribe while the loop below runs. One that
        // is removed on this thread still hears the rest of the batch.
        const auto listeners = listeners_;
        // Listeners may call back into the desktop, which would deadlock if this thread still held
        // the lock.
        lock.unlock();
        for (const WindowEvent& event : batch)
            for (const auto& [id, listener] : listeners) (*listener)(event);
        lock.lock();
    }
}

}  // namespace ostrel::platform::sim
