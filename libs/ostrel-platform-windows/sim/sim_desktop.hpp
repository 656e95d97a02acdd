#pragma once
// One simulated Windows desktop: windows in z-order, processes, monitors, the foreground window, the
// cursor, the keyboard events sent, and (through the families of this folder) the shell, the clipboard
// and notifications. It is one model, not a fake per test: a launched app gets a process and, once the
// injected clock reaches its delay, its window; moving a window to a monitor of another scale tells
// its listeners so.
//
// Thread safety: every member may be called from any thread. The whole state sits behind one lock,
// and nothing outside the desktop is called while it is held (the injected clock excepted): window
// events are collected under the lock and told to the listeners after it is let go, in the order they
// happened, by one thread at a time. A change that a listener makes is told after the events before it.
//
// The desktop program keeps its own windows here (`create_window`), and tests script the rest: the
// make-up of the desktop, the apps that can be started, and faults for any Windows call.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "ostrel-core/support/clock.hpp"
#include "ostrel-platform-windows/sim/new_items.hpp"
#include "ostrel-platform-windows/sim/sim_model.hpp"

namespace ostrel::platform::sim {

// What a window looks like now.
struct WindowState {
    Hwnd handle = 0;
    std::u16string class_name{};
    std::u16string title{};
    std::uint32_t pid = 0;
    std::uint32_t ex_style = 0;
    bool visible = false;
    bool minimized = false;
    bool maximized = false;
    bool topmost = false;
    bool focused = false;
    std::uint32_t cloaked = 0;
    Rect outer{};
    Rect inner{};
    std::optional<Hwnd> owner{};
};

// A monitor as the desktop program asks about it.
struct MonitorState {
    Hmonitor handle = 0;
    Rect bounds{};
    Rect work{};
    bool primary = false;
    std::u16string device{};
    double scale = 1.0;
};

// How a wait on the desktop ended.
enum class WaitEnd { Ready, TimedOut, Closing };

using WindowListener = std::function<void(const WindowEvent&)>;
using ListenerId = std::uint64_t;

class SimDesktop {
public:
    explicit SimDesktop(const core::Clock& clock, Identity own = {});
    SimDesktop(const SimDesktop&) = delete;
    SimDesktop& operator=(const SimDesktop&) = delete;
    // Ends every wait, and joins the threads started through `run_thread`.
    ~SimDesktop();

    const core::Clock& clock() const { return clock_; }
    std::uint32_t own_pid() const;

    // --- the make-up of the desktop ---
    Hmonitor add_monitor(const NewMonitor& wanted);
    void set_monitor_scale(Hmonitor monitor, double scale);
    std::uint32_t add_process(const NewProcess& wanted);
    // Ends a process; its windows close.
    void end_process(std::uint32_t pid);
    Hwnd add_window(const NewWindow& wanted);
    // A process with one window, the common case of a test: answers the window.
    Hwnd add_app_window(const NewProcess& process, NewWindow window);
    void set_title(Hwnd window, std::u16string title);
    void set_cloaked(Hwnd window, std::uint32_t cloaked);
    void set_foreground_rule(Hwnd window, ForegroundRule rule, std::chrono::milliseconds delay = {});
    // The taskbar, and the desktop icons' host at the bottom (Progman with its SHELLDLL_DefView child).
    void add_shell_windows();

    // --- the program's own windows (for the desktop program's shell) ---
    // A window of the program's own process.
    Hwnd create_window(NewWindow wanted);
    void destroy_window(Hwnd window);
    void set_visible(Hwnd window, bool visible);
    void minimize(Hwnd window);
    void restore(Hwnd window);
    void maximize(Hwnd window);
    // Brings the window to the front and gives it the keyboard, as a click on it would.
    void focus(Hwnd window);
    void set_topmost(Hwnd window, bool topmost);
    void set_outer_rect(Hwnd window, const Rect& rect);
    // The client area; the outer rectangle follows with the window's frame.
    void set_inner_rect(Hwnd window, const Rect& rect);
    std::optional<WindowState> window(Hwnd window) const;
    std::optional<MonitorState> monitor_of(Hwnd window) const;
    std::vector<MonitorState> monitors() const;
    std::optional<Hwnd> foreground() const;
    std::vector<Hwnd> z_order() const;
    // The running processes, by process id.
    std::vector<SimProcess> processes() const;

    // The person's hand: the cursor, the mouse buttons, a click on a window's close button.
    Cursor cursor() const;
    void move_cursor(win::Point position);
    void set_mouse_buttons(std::uint32_t buttons);
    void request_close(Hwnd window);
    // Another program's window closed by the person (its close button): the window goes, and a process
    // left without windows ends, as a program does when its last window closes. False for a window
    // that is not there, belongs to no process the desktop knows (the shell's own), or is the program's
    // own, whose close goes through its owner (`request_close`).
    bool close_program_window(Hwnd window);

    // Window events, told after the change that caused them. A listener removed from another thread
    // is not called once `unsubscribe` has returned.
    ListenerId subscribe(WindowListener listener);
    void unsubscribe(ListenerId id);

    // --- scripting ---
    // The next calls of a Windows function fail as the fault says.
    void fail(std::string_view call, Fault fault = {});
    void clear_faults();
    // A change made once the injected clock has moved on by `delay`.
    void schedule(std::chrono::nanoseconds delay, ScheduledChange change);

    // --- the record ---
    std::vector<std::string> journal() const;
    void clear_journal();
    std::uint64_t call_count(std::string_view call) const;
    // `watcher` is told the name of every Windows call from now on, on the thread making it, while the
    // desktop is locked: it must not call the desktop. An empty one stops the watching.
    void watch_calls(std::function<void(std::string_view call)> watcher);
    std::vector<std::vector<win::KeyboardInput>> input_journal() const;
    // The text a window received as typed keys: Unicode units, and a line feed for each Enter.
    std::u16string received_text(Hwnd window) const;
    // Process handles opened and not yet closed.
    std::size_t open_process_handles() const;

    // Tells the calls that wait that the injected clock has moved, so they look at it again. Tests call
    // it after moving a fake clock on.
    void clock_moved() const;

    // Runs `work` on the model under the lock, after the changes whose time has come, and tells the
    // listeners of the events it caused once the lock is let go. For the families of this folder;
    // `work` must not call out of the desktop.
    template <class F>
    auto access(F&& work) const {
        std::unique_lock lock(mutex_);
        apply_due_changes();
        if constexpr (std::is_void_v<std::invoke_result_t<F&, SimModel&>>) {
            work(model_);
            finish(std::move(lock));
        } else {
            auto result = work(model_);
            finish(std::move(lock));
            return result;
        }
    }

    // Runs `ready` on the model under the lock until it answers true, or until the injected clock
    // reaches `deadline` (none: no limit), or the desktop goes away. It looks again after every change
    // to the desktop and every `clock_moved`. For the families' calls that wait.
    template <class F>
    WaitEnd wait_until(F&& ready, std::optional<std::chrono::steady_clock::time_point> deadline) const {
        std::unique_lock lock(mutex_);
        ++waiters_;
        WaitEnd end = WaitEnd::Ready;
        for (;;) {
            apply_due_changes();
            if (ready(model_)) break;
            if (closing_) {
                end = WaitEnd::Closing;
                break;
            }
            if (!deadline) {
                changed_.wait(lock);
                continue;
            }
            const auto now = clock_.now();
            if (now >= *deadline) {
                end = WaitEnd::TimedOut;
                break;
            }
            changed_.wait_for(lock, *deadline - now);
        }
        --waiters_;
        finish(std::move(lock));
        return end;
    }

    // Runs `body` on a thread of its own, joined when the desktop goes away; false when the system
    // could not start one. For the families that start threads; `body` may call the desktop.
    bool run_thread(std::function<void()> body) const;

private:
    // Lets the lock go, and tells the listeners of the events waiting, unless a delivery is under way.
    void finish(std::unique_lock<std::mutex> lock) const {
        if (waiters_ > 0) changed_.notify_all();
        if (model_.desktop.pending_events.empty() || delivering_) return;
        deliver_events(std::move(lock));
    }
    void apply_due_changes() const;
    void deliver_events(std::unique_lock<std::mutex> lock) const;
    WindowState state_of(const SimWindow& window) const;

    const core::Clock& clock_;
    mutable std::mutex mutex_;
    mutable SimModel model_;
    // Guarded by `mutex_`, with the model.
    mutable std::vector<std::pair<ListenerId, std::shared_ptr<WindowListener>>> listeners_;
    mutable ListenerId next_listener_ = 1;
    mutable bool delivering_ = false;
    mutable std::thread::id delivering_thread_;
    mutable std::condition_variable delivered_;
    // Calls that wait: woken after every change. Guarded by `mutex_`.
    mutable std::condition_variable changed_;
    mutable std::size_t waiters_ = 0;
    mutable bool closing_ = false;
    // The threads of `run_thread` with whether each has finished, guarded by their own lock, which is
    // never held while the desktop's is.
    struct RunningThread {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    mutable std::mutex threads_mutex_;
    mutable std::vector<RunningThread> threads_;
};

}  // namespace ostrel::platform::sim
