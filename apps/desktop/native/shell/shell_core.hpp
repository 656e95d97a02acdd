#pragma once
// What FakeShell and WebShell share: the main thread and the pools, the program's handlers, the
// command router, and the simulated desktop's forms of the shell's parts (sim/): the program's windows
// on the simulated desktop of the platform layer, the tray, the shortcut registry and the dialog
// answers. With the driver calls that tests and the test-only control channel use in place of a
// person (press a shortcut, click the tray, answer a dialog, press a close button), each the call of
// the part it drives. A part the system gives (SystemParts) takes the simulated one's place behind
// the Shell interface; the drivers still reach the simulated part.
//
// A transport only says how an event reaches the pages of a window, and learns when a window's page
// comes and goes.
#include <boost/asio/io_context.hpp>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "config/permissions.hpp"
#include "ostrel-platform-windows/sim/sim_desktop.hpp"
#include "shell/command_router.hpp"
#include "shell/shell.hpp"
#include "shell/sim/sim_dialogs.hpp"
#include "shell/sim/sim_shortcuts.hpp"
#include "shell/sim/sim_tray.hpp"
#include "shell/sim/sim_windows.hpp"
#include "shell/worker_pool.hpp"

namespace ostrel::desktop::shell {

// The system's own forms of the shell's parts, for a shell on a real desktop (win32/ on Windows); a
// part left empty is the simulated desktop's.
struct SystemParts {
    std::unique_ptr<WindowRegistry> windows;
    std::unique_ptr<Tray> tray;
    std::unique_ptr<Shortcuts> shortcuts;
    std::unique_ptr<Dialogs> dialogs;
};

// Makes the system's parts. Their handlers run on `main`; a window registry of the system's tells
// `listener` what happens to the program's windows, as the simulated desktop's tells it.
using SystemPartsFactory =
    std::function<SystemParts(boost::asio::io_context& main, WindowRegistry::Listener& listener)>;

class ShellCore : public Shell, private WindowRegistry::Listener {
public:
    struct Options {
        // Run the async runtime and the blocking pool on the main thread (deterministic tests).
        bool pools_on_main_thread = false;
        // The most threads each pool starts; a pool starts them as its work needs them.
        unsigned task_threads = 4;
        unsigned blocking_threads = 8;
        // The folder a file dialog shows first (the simulated user's Documents): a bare name given as
        // the default or answered is taken inside it, as a Windows dialog places a typed name in the
        // folder it shows. Empty: names pass as given.
        std::filesystem::path dialog_folder{};
        // Makes the system's parts; none: the simulated desktop's.
        SystemPartsFactory system_parts{};
    };

    // The program's windows live on `desktop`, the one simulated desktop of the platform layer; without
    // one the shell makes its own (one 1920 × 1080 monitor).
    ShellCore(const config::AppContext& context, Options options,
              platform::sim::SimDesktop* desktop = nullptr);
    ~ShellCore() override;

    // ---- Shell ----
    const config::AppContext& context() const override { return context_; }
    void set_setup_routine(SetupRoutine setup) override;
    void set_command_handler(CommandHandler handler) override;
    void set_arrival_handler(CommandHandler handler) override;
    void set_window_event_handler(WindowEventHandler handler) override;
    void set_second_instance_handler(SecondInstanceHandler handler) override;
    void exit(int code) override;

    boost::asio::io_context& main_context() override { return main_; }
    boost::asio::any_io_executor task_executor() override;
    boost::asio::any_io_executor blocking_executor() override;

    WindowRegistry& windows() override {
        return system_.windows ? *system_.windows : static_cast<WindowRegistry&>(windows_);
    }
    const WindowRegistry& windows() const override {
        return system_.windows ? static_cast<const WindowRegistry&>(*system_.windows) : windows_;
    }
    Tray& tray() override { return system_.tray ? *system_.tray : static_cast<Tray&>(tray_); }
    const Tray& tray() const override {
        return system_.tray ? static_cast<const Tray&>(*system_.tray) : tray_;
    }
    Shortcuts& shortcuts() override {
        return system_.shortcuts ? *system_.shortcuts : static_cast<Shortcuts&>(shortcuts_);
    }
    const Shortcuts& shortcuts() const override {
        return system_.shortcuts ? static_cast<const Shortcuts&>(*system_.shortcuts) : shortcuts_;
    }
    Dialogs& dialogs() override {
        return system_.dialogs ? *system_.dialogs : static_cast<Dialogs&>(dialogs_);
    }

    ShellResult<void> emit_all(std::string_view event, std::string_view payload_json) override;
    ShellResult<void> emit_all(std::string_view event, std::string_view payload_json,
                               const RejectionText& text) override;
    ShellResult<void> emit_to(std::string_view label, std::string_view event,
                              std::string_view payload_json) override;

    // ---- The loop ----
    // Creates the windows marked to be created at start (hidden) and queues the setup routine as the
    // loop's first work. Called once, before the loop runs.
    void start();
    // The code given to exit(), once asked.
    std::optional<int> exit_code() const;

    // ---- The command channel ----
    // One call from a page of the window `call.window` (see CommandRouter).
    void route_call(CommandCall call, config::CallContext context) {
        router_.route_call(std::move(call), context);
    }
    // The person brought the window's page to the front: on the main thread, after the calls the page
    // made before, the window takes the front and the keyboard as `set_focus` gives them.
    void page_focused(std::string label);

    // ---- Driving the desktop in place of a person (the parts' own calls; see sim/) ----
    ShellResult<void> request_close(std::string_view label) { return windows_.request_close(label); }
    NativeHandle focus_other_program(std::string title) {
        return windows_.focus_other_program(std::move(title));
    }
    void focus_desktop() { windows_.focus_desktop(); }
    void set_cursor_position(PhysicalPosition position) { windows_.set_cursor_position(position); }
    platform::sim::SimDesktop& desktop() { return windows_.desktop(); }
    ShellResult<void> click_tray(std::string_view id, TrayIconEvent event) {
        return tray_.click_tray(id, event);
    }
    ShellResult<void> choose_tray_item(std::string_view id, std::string_view item_id) {
        return tray_.choose_tray_item(id, item_id);
    }
    std::optional<TraySnapshot> tray_state(std::string_view id) const { return tray_.tray_state(id); }
    bool press_shortcut(std::string_view accelerator) { return shortcuts_.press_shortcut(accelerator); }
    void take_shortcut_elsewhere(std::string_view accelerator) {
        shortcuts_.take_shortcut_elsewhere(accelerator);
    }
    std::vector<std::string> registered_shortcuts() const { return shortcuts_.registered_shortcuts(); }
    void answer_dialog(DialogAnswer answer) { dialogs_.answer_dialog(std::move(answer)); }
    bool answer_open_dialog(DialogAnswer answer) { return dialogs_.answer_open_dialog(std::move(answer)); }
    std::size_t open_dialog_count() const { return dialogs_.open_dialog_count(); }
    std::vector<DialogRecord> open_dialogs() const { return dialogs_.open_dialogs(); }
    std::vector<DialogRecord> dialog_history() const { return dialogs_.dialog_history(); }
    // A later start handed over its command line: the handler runs on the main thread.
    void notify_second_instance(std::vector<std::string> argv, std::string cwd);

protected:
    // Ends the pools' work; a transport calls it first thing in its destructor, so no task reaches a
    // transport that is going away.
    void stop_pools();
    // How an event frame reaches the pages: of one window, or of all (no label); a failure's key, when
    // it has one, beside the payload.
    virtual void deliver_event(const std::string* label, std::string_view event,
                               std::string_view payload_json, const RejectionText& text) = 0;
    // A window's page goes away with its window.
    void window_destroyed(std::string_view /*label*/) override {}
    // A window was asked to show, visible already or not; on the asking thread, no lock held.
    void window_shown(std::string_view /*label*/) override {}
    virtual void exit_requested(int /*code*/) {}

private:
    // The window registry's news: events and close requests go to the window-event handler on the
    // main thread; a close not prevented destroys the window.
    void window_events(LabelledWindowEvents events) override;
    void close_requested(const std::string& label) override;

    const config::AppContext& context_;
    Options options_;
    boost::asio::io_context main_;
    std::unique_ptr<WorkerPool> tasks_;
    std::unique_ptr<WorkerPool> blocking_;
    std::unique_ptr<platform::sim::SimDesktop> owned_desktop_;

    mutable std::mutex mutex_;  // the four below
    SetupRoutine setup_;
    std::shared_ptr<WindowEventHandler> window_event_handler_;
    std::shared_ptr<SecondInstanceHandler> second_instance_handler_;
    std::optional<int> exit_code_;

    // The simulated desktop's parts. The window registry, made after what its news reaches, stops
    // listening before that goes.
    SimWindows windows_;
    SimTray tray_;
    SimShortcuts shortcuts_;
    SimDialogs dialogs_;
    CommandRouter router_;
    // The system's parts, where there are any; they go first, their handlers' work still queued, and a
    // window registry among them stops listening before the shell goes.
    SystemParts system_;
};

}  // namespace ostrel::desktop::shell
