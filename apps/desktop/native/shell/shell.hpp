#pragma once
// The application shell: the program's windows by label, events to pages, the command channel, the
// main thread, the tray, global shortcuts, dialogs, the single-instance notice and the exit.
//
// Two implementations: FakeShell (in-process, for native tests) and WebShell (pages served on
// loopback to a real browser, commands and events over WebSockets). Both keep the program's windows on
// the platform layer's simulated desktop (SimDesktop: monitors, foreground, other programs), and the
// tray, the shortcut registry and the dialog answers in the shell beside it, so the same behaviour
// table passes on both.
//
// Threads. The main thread runs `main_context()`, an Asio io_context: the setup routine, the command
// handler, window events, tray, shortcut and dialog callbacks, and the second-start notice all run
// there, one at a time. Work that must happen on the main thread is posted to it:
//
//     boost::asio::post(shell.main_context(), [&shell] { shell.show("main"); });
//
// Commands that do not belong on the main thread run on `task_executor()` (the async runtime), and
// their storage, system and file work on `blocking_executor()` (the blocking pool):
//
//     boost::asio::post(shell.blocking_executor(), [reply = std::move(call.reply)]() mutable {
//         reply.resolve_json(do_the_slow_work());
//     });
//
// Window operations, emits and tray or shortcut changes may be called from any thread: the model is
// behind one lock and never calls out while holding it; every callback goes through the main thread.
// A window operation on a label that has no window fails with "window LABEL not found".
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/io_context.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/app_context.hpp"
#include "shell/command.hpp"
#include "shell/shell_types.hpp"

namespace ostrel::desktop::shell {

// The routine the shell runs once on the main thread when the loop starts; an error ends the program
// like a fatal start-up error.
using SetupRoutine = std::function<ShellResult<void>()>;

class Shell {
public:
    virtual ~Shell() = default;

    // ---- The application ----
    virtual const config::AppContext& context() const = 0;
    // Registered before the loop runs.
    virtual void set_setup_routine(SetupRoutine setup) = 0;
    virtual void set_command_handler(CommandHandler handler) = 0;
    virtual void set_window_event_handler(WindowEventHandler handler) = 0;
    virtual void set_second_instance_handler(SecondInstanceHandler handler) = 0;
    // Ends the event loop; run() returns `code`.
    virtual void exit(int code) = 0;

    // ---- Threads ----
    virtual boost::asio::io_context& main_context() = 0;
    virtual boost::asio::any_io_executor task_executor() = 0;
    virtual boost::asio::any_io_executor blocking_executor() = 0;

    // ---- Windows ----
    virtual bool has_window(std::string_view label) const = 0;
    virtual std::vector<std::string> window_labels() const = 0;
    // Builds the window (and its page) from its definition; fails when the label exists already.
    virtual ShellResult<void> create_window(const config::WindowDefinition& definition) = 0;
    virtual ShellResult<void> show(std::string_view label) = 0;
    virtual ShellResult<void> hide(std::string_view label) = 0;
    virtual ShellResult<void> unminimize(std::string_view label) = 0;
    virtual ShellResult<void> set_focus(std::string_view label) = 0;
    // Takes the window and its page down; no close request is raised.
    virtual ShellResult<void> destroy(std::string_view label) = 0;
    virtual ShellResult<bool> is_visible(std::string_view label) const = 0;
    virtual ShellResult<bool> is_minimized(std::string_view label) const = 0;
    virtual ShellResult<bool> is_focused(std::string_view label) const = 0;
    virtual std::optional<NativeHandle> native_handle(std::string_view label) const = 0;
    virtual ShellResult<double> scale_factor(std::string_view label) const = 0;
    // The monitor the window is on; none when it is on none.
    virtual ShellResult<std::optional<MonitorInfo>> current_monitor(std::string_view label) const = 0;
    virtual std::optional<MonitorInfo> primary_monitor() const = 0;
    virtual std::vector<MonitorInfo> available_monitors() const = 0;
    virtual ShellResult<PhysicalSize> inner_size(std::string_view label) const = 0;
    virtual ShellResult<PhysicalSize> outer_size(std::string_view label) const = 0;
    virtual ShellResult<PhysicalPosition> outer_position(std::string_view label) const = 0;
    virtual ShellResult<void> set_min_inner_size(std::string_view label,
                                                 std::optional<PhysicalSize> size) = 0;
    virtual ShellResult<void> set_inner_size(std::string_view label, PhysicalSize size) = 0;
    virtual ShellResult<void> set_outer_position(std::string_view label, PhysicalPosition position) = 0;
    // None follows the system.
    virtual ShellResult<void> set_theme(std::string_view label, std::optional<Theme> theme) = 0;
    virtual ShellResult<void> set_icons(std::string_view label, const RgbaImage& small_icon,
                                        const RgbaImage& big_icon) = 0;
    // The window in front, of this program or another; none when the desktop has it.
    virtual std::optional<NativeHandle> foreground_window() const = 0;
    virtual PhysicalPosition cursor_position() const = 0;

    // ---- Events to pages: `payload_json` is the payload's JSON text ("null" for none) ----
    virtual ShellResult<void> emit_all(std::string_view event, std::string_view payload_json) = 0;
    virtual ShellResult<void> emit_to(std::string_view label, std::string_view event,
                                      std::string_view payload_json) = 0;

    // ---- Tray ----
    virtual ShellResult<void> create_tray(TrayDefinition tray) = 0;
    virtual bool has_tray(std::string_view id) const = 0;
    virtual ShellResult<void> set_tray_menu(std::string_view id, std::vector<TrayMenuItem> menu) = 0;
    virtual ShellResult<void> set_tray_tooltip(std::string_view id, std::string tooltip) = 0;
    // The icon's rectangle on the screen; none when there is no such icon.
    virtual std::optional<ScreenRect> tray_rect(std::string_view id) const = 0;

    // ---- Global shortcuts ("Alt+Shift+Space", "Ctrl+Alt+K"); the handler runs on the main thread ----
    virtual ShellResult<void> register_shortcut(std::string_view accelerator, ShortcutHandler handler) = 0;
    virtual ShellResult<void> unregister_shortcut(std::string_view accelerator) = 0;
    virtual bool is_shortcut_registered(std::string_view accelerator) const = 0;

    // ---- Dialogs: `done` runs on the main thread with the person's answer ----
    virtual void open_dialog(OpenDialogOptions options, OpenDialogDone done) = 0;
    virtual void save_dialog(SaveDialogOptions options, SaveDialogDone done) = 0;
    virtual void message_dialog(MessageDialogOptions options, MessageDialogDone done) = 0;
};

}  // namespace ostrel::desktop::shell
