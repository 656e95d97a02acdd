#pragma once
// What FakeShell and WebShell share: the program's windows on the simulated desktop of the platform
// layer (their flags and settings kept here beside it), the tray, the shortcut registry and the dialog
// answers, the main thread and the pools, the routing of page calls (permission check, the shell's own
// plugin commands, the program's command handler), and the driver calls that tests and the test-only
// control channel use // in place of a person (press a shortcut, click the tray, answer a dialog, press a
// close button).
//
// A transport only says how an event reaches the pages of a window, and learns when a window's page
// comes and goes.
#include <boost/asio/io_context.hpp>
#include <boost/asio/thread_pool.hpp>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "config/permissions.hpp"
#include "ostrel-platform-windows/sim/sim_desktop.hpp"
#include "shell/shell.hpp"

namespace ostrel::desktop::shell {

// A window as the simulated desktop holds it.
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

struct TraySnapshot {
    std::string id;
    std::string tooltip;
    std::uint32_t icon_width = 0;
    std::uint32_t icon_height = 0;
    std::vector<TrayMenuItem> menu;
    bool show_menu_on_left_click = true;
    bool menu_open = false;
    ScreenRect rect;
};

enum class DialogKind : std::uint8_t { Open, Save, Message };

// A dialog as it was opened.
struct DialogRecord {
    DialogKind kind = DialogKind::Open;
    OpenDialogOptions open;
    SaveDialogOptions save;
    MessageDialogOptions message;
};

// What the person answers: the chosen paths (open, save: the first), or none for cancel; the
// button of a message box (none: its Cancel or No, or Ok for a box with only Ok).
struct DialogAnswer {
    std::optional<std::vector<std::string>> paths;
    std::optional<MessageAnswer> button;
};

class ShellCore : public Shell {
public:
    struct Options {
        // Run the async runtime and the blocking pool on the main thread (deterministic tests).
        bool pools_on_main_thread = false;
        unsigned task_threads = 4;
        unsigned blocking_threads = 8;
        // The folder a file dialog shows first (the simulated user's Documents): a bare name given as
        // the default or answered is taken inside it, as a Windows dialog places a typed name in the
        // folder it shows. Empty: names pass as given.
        std::filesystem::path dialog_folder{};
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
    void set_window_event_handler(WindowEventHandler handler) override;
    void set_second_instance_handler(SecondInstanceHandler handler) override;
    void exit(int code) override;

    boost::asio::io_context& main_context() override { return main_; }
    boost::asio::any_io_executor task_executor() override;
    boost::asio::any_io_executor blocking_executor() override;

    bool has_window(std::string_view label) const override;
    std::vector<std::string> window_labels() const override;
    ShellResult<void> create_window(const config::WindowDefinition& definition) override;
    ShellResult<void> show(std::string_view label) override;
    ShellResult<void> hide(std::string_view label) override;
    ShellResult<void> unminimize(std::string_view label) override;
    ShellResult<void> set_focus(std::string_view label) override;
    ShellResult<void> destroy(std::string_view label) override;
    ShellResult<bool> is_visible(std::string_view label) const override;
    ShellResult<bool> is_minimized(std::string_view label) const override;
    ShellResult<bool> is_focused(std::string_view label) const override;
    std::optional<NativeHandle> native_handle(std::string_view label) const override;
    ShellResult<double> scale_factor(std::string_view label) const override;
    ShellResult<std::optional<MonitorInfo>> current_monitor(std::string_view label) const override;
    std::optional<MonitorInfo> primary_monitor() const override;
    std::vector<MonitorInfo> available_monitors() const override;
    ShellResult<PhysicalSize> inner_size(std::string_view label) const override;
    ShellResult<PhysicalSize> outer_size(std::string_view label) const override;
    ShellResult<PhysicalPosition> outer_position(std::string_view label) const override;
    ShellResult<void> set_min_inner_size(std::string_view label, std::optional<PhysicalSize> size) override;
    ShellResult<void> set_inner_size(std::string_view label, PhysicalSize size) override;
    ShellResult<void> set_outer_position(std::string_view label, PhysicalPosition position) override;
    ShellResult<void> set_theme(std::string_view label, std::optional<Theme> theme) override;
    ShellResult<void> set_icons(std::string_view label, const RgbaImage& small_icon,
                                const RgbaImage& big_icon) override;
    std::optional<NativeHandle> foreground_window() const override;
    PhysicalPosition cursor_position() const override;

    ShellResult<void> emit_all(std::string_view event, std::string_view payload_json) override;
    ShellResult<void> emit_to(std::string_view label, std::string_view event,
                              std::string_view payload_json) override;

    ShellResult<void> create_tray(TrayDefinition tray) override;
    bool has_tray(std::string_view id) const override;
    ShellResult<void> set_tray_menu(std::string_view id, std::vector<TrayMenuItem> menu) override;
    ShellResult<void> set_tray_tooltip(std::string_view id, std::string tooltip) override;
    std::optional<ScreenRect> tray_rect(std::string_view id) const override;

    ShellResult<void> register_shortcut(std::string_view accelerator, ShortcutHandler handler) override;
    ShellResult<void> unregister_shortcut(std::string_view accelerator) override;
    bool is_shortcut_registered(std::string_view accelerator) const override;

    void open_dialog(OpenDialogOptions options, OpenDialogDone done) override;
    void save_dialog(SaveDialogOptions options, SaveDialogDone done) override;
    void message_dialog(MessageDialogOptions options, MessageDialogDone done) override;

    // ---- The loop ----
    // Creates the windows marked to be created at start (hidden) and queues the setup routine as the
    // loop's first work. Called once, before the loop runs.
    void start();
    // The code given to exit(), once asked.
    std::optional<int> exit_code() const;

    // ---- The command channel ----
    // One call from a page of the window `call.window`: a "plugin:" name is checked against the
    // window's permissions and answered by the shell; any other name goes to the command handler.
    // Either way it runs on the main thread.
    void route_call(CommandCall call, config::CallContext context);
    // The person brought the window's page to the front: on the main thread, after the calls the page
    // made before, the window takes the front and the keyboard as `set_focus` gives them.
    void page_focused(std::string label);

    // ---- Driving the desktop in place of a person ----
    // The window's close button: the window-event handler may prevent the close; otherwise the
    // window is destroyed.
    ShellResult<void> request_close(std::string_view label);
    // Another program's window comes to the front (the program's focused window loses the focus).
    NativeHandle focus_other_program(std::string title);
    // Clicks the desktop: nothing has the foreground.
    void focus_desktop();
    void set_cursor_position(PhysicalPosition position);
    // The desktop under the windows (monitors and their scale, other programs, scripted faults).
    platform::sim::SimDesktop& desktop() { return desktop_; }
    // The icon's handler runs for the event; a right click (or a left one where the tray opens its
    // menu on it) opens the menu.
    ShellResult<void> click_tray(std::string_view id, TrayIconEvent event);
    // Chooses a menu item: the menu handler runs with its id.
    ShellResult<void> choose_tray_item(std::string_view id, std::string_view item_id);
    std::optional<TraySnapshot> tray_state(std::string_view id) const;
    // Presses and releases a registered shortcut; false when none is registered for it.
    bool press_shortcut(std::string_view accelerator);
    // Another program holds this shortcut: registering it fails.
    void take_shortcut_elsewhere(std::string_view accelerator);
    std::vector<std::string> registered_shortcuts() const;
    // Answers the oldest open dialog, or the next one opened when none is open.
    void answer_dialog(DialogAnswer answer);
    // Answers the oldest open dialog; false (and nothing kept for later) when none is open.
    bool answer_open_dialog(DialogAnswer answer);
    std::size_t open_dialog_count() const;
    // The dialogs waiting for an answer, the oldest first.
    std::vector<DialogRecord> open_dialogs() const;
    std::vector<DialogRecord> dialog_history() const;
    std::optional<WindowSnapshot> window_state(std::string_view label) const;
    std::vector<WindowSnapshot> window_states() const;
    // A later start handed over its command line: the handler runs on the main thread.
    void notify_second_instance(std::vector<std::string> argv, std::string cwd);

protected:
    // Ends the pools' work; a transport calls it first thing in its destructor, so no task reaches a
    // transport that is going away.
    void stop_pools();
    // How an event frame reaches the pages: of one window, or of all (no label).
    virtual void deliver_event(const std::string* label, std::string_view event,
                               std::string_view payload_json) = 0;
    // A window's page goes away with its window.
    virtual void window_destroyed(std::string_view /*label*/) {}
    // A window was asked to show, visible already or not; on the asking thread, no lock held.
    virtual void window_shown(std::string_view /*label*/) {}
    virtual void exit_requested(int /*code*/) {}

private:
    struct Window {
        std::string label;
        NativeHandle handle = 0;  // 0 while it is being made
        WindowSettings settings;
        PhysicalSize last_inner;  // to tell a resize from a move
        double scale = 1.0;       // of the monitor it was last on
    };
    struct Tray;
    struct PendingDialog;
    using WindowEvents = std::vector<std::pair<std::string, WindowEvent>>;

    static ShellError no_window(std::string_view label);
    std::optional<Window> lookup(std::string_view label) const;
    // The window's record and the desktop's state of it.
    ShellResult<std::pair<Window, platform::sim::WindowState>> live(std::string_view label) const;
    double scale_of(const Window& w) const;
    WindowSnapshot snapshot(const Window& w, const platform::sim::WindowState& s) const;
    void on_desktop_event(const platform::sim::WindowEvent& event);
    void post_window_events(WindowEvents events);
    void run_close_request(const std::string& label);
    void run_plugin(CommandCall& call);
    void settle_dialog(PendingDialog dialog, DialogAnswer answer);
    // `lock` holds the mutex and at least one dialog is open.
    void settle_oldest_dialog(std::unique_lock<std::mutex> lock, DialogAnswer answer);

    const config::AppContext& context_;
    Options options_;
    boost::asio::io_context main_;
    std::unique_ptr<boost::asio::thread_pool> tasks_;
    std::unique_ptr<boost::asio::thread_pool> blocking_;
    std::unique_ptr<platform::sim::SimDesktop> owned_desktop_;
    platform::sim::SimDesktop& desktop_;
    platform::sim::ListenerId listener_ = 0;

    mutable std::mutex mutex_;  // everything below
    SetupRoutine setup_;
    std::shared_ptr<CommandHandler> command_handler_;
    std::shared_ptr<WindowEventHandler> window_event_handler_;
    std::shared_ptr<SecondInstanceHandler> second_instance_handler_;
    std::optional<int> exit_code_;
    std::map<std::string, Window, std::less<>> windows_;
    // Windows destroyed whose going the desktop has still to tell: its events may be told by whichever
    // thread delivers them, after destroy() has returned.
    std::map<NativeHandle, std::string> departed_;
    std::map<std::string, std::unique_ptr<Tray>, std::less<>> trays_;
    std::map<std::string, std::shared_ptr<ShortcutHandler>, std::less<>> shortcuts_;
    std::set<std::string, std::less<>> shortcuts_elsewhere_;
    std::deque<PendingDialog> open_dialogs_;
    std::deque<DialogAnswer> queued_answers_;
    std::vector<DialogRecord> dialog_history_;
    std::uint64_t next_listener_ = 1;
};

}  // namespace ostrel::desktop::shell
