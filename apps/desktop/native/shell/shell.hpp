#pragma once
// The application shell: the main thread, the command channel, events to pages, the single-instance
// notice and the exit, and its parts: the window registry (windows.hpp), the tray (tray.hpp), global
// shortcuts (shortcuts.hpp) and dialogs (dialogs.hpp), each an interface with a form per desktop.
// The program calls the parts through the shell's shorthand (`shell.show("main")` is
// `shell.windows().show("main")`).
//
// Two implementations: FakeShell (in-process, for native tests) and WebShell (pages served on
// loopback to a real browser, commands and events over WebSockets). Both stand on ShellCore, whose
// parts are the simulated desktop's forms (sim/): the program's windows on the platform layer's
// SimDesktop (monitors, foreground, other programs), and the tray, the shortcut registry and the
// dialog answers beside it, so the same behaviour table passes on both.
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
#include <utility>
#include <vector>

#include "config/app_context.hpp"
#include "shell/command.hpp"
#include "shell/dialogs.hpp"
#include "shell/shell_types.hpp"
#include "shell/shortcuts.hpp"
#include "shell/tray.hpp"
#include "shell/windows.hpp"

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
    // Sees each call before the command handler, on the transport's thread (see CommandHandlers).
    virtual void set_arrival_handler(CommandHandler handler) = 0;
    virtual void set_window_event_handler(WindowEventHandler handler) = 0;
    virtual void set_second_instance_handler(SecondInstanceHandler handler) = 0;
    // Ends the event loop; run() returns `code`.
    virtual void exit(int code) = 0;

    // ---- Threads ----
    virtual boost::asio::io_context& main_context() = 0;
    virtual boost::asio::any_io_executor task_executor() = 0;
    virtual boost::asio::any_io_executor blocking_executor() = 0;

    // ---- The parts, each with a form per desktop ----
    virtual WindowRegistry& windows() = 0;
    virtual const WindowRegistry& windows() const = 0;
    virtual Tray& tray() = 0;
    virtual const Tray& tray() const = 0;
    virtual Shortcuts& shortcuts() = 0;
    virtual const Shortcuts& shortcuts() const = 0;
    virtual Dialogs& dialogs() = 0;

    // ---- Events to pages: `payload_json` is the payload's JSON text ("null" for none) ----
    virtual ShellResult<void> emit_all(std::string_view event, std::string_view payload_json) = 0;
    // A failure to all windows: the key of the text row its sentence was written from and the values of
    // the row's slots go beside the payload, as they go beside a rejection.
    virtual ShellResult<void> emit_all(std::string_view event, std::string_view payload_json,
                                       const RejectionText& text) = 0;
    virtual ShellResult<void> emit_to(std::string_view label, std::string_view event,
                                      std::string_view payload_json) = 0;

    // ---- The parts' calls as the program makes them (see windows.hpp, tray.hpp, shortcuts.hpp,
    // dialogs.hpp) ----
    bool has_window(std::string_view label) const { return windows().has_window(label); }
    std::vector<std::string> window_labels() const { return windows().window_labels(); }
    ShellResult<void> create_window(const config::WindowDefinition& definition) {
        return windows().create_window(definition);
    }
    ShellResult<void> show(std::string_view label) { return windows().show(label); }
    ShellResult<void> hide(std::string_view label) { return windows().hide(label); }
    ShellResult<void> unminimize(std::string_view label) { return windows().unminimize(label); }
    ShellResult<void> set_focus(std::string_view label) { return windows().set_focus(label); }
    ShellResult<void> destroy(std::string_view label) { return windows().destroy(label); }
    ShellResult<bool> is_visible(std::string_view label) const { return windows().is_visible(label); }
    ShellResult<bool> is_minimized(std::string_view label) const { return windows().is_minimized(label); }
    ShellResult<bool> is_focused(std::string_view label) const { return windows().is_focused(label); }
    std::optional<NativeHandle> native_handle(std::string_view label) const {
        return windows().native_handle(label);
    }
    ShellResult<double> scale_factor(std::string_view label) const { return windows().scale_factor(label); }
    ShellResult<std::optional<MonitorInfo>> current_monitor(std::string_view label) const {
        return windows().current_monitor(label);
    }
    std::optional<MonitorInfo> primary_monitor() const { return windows().primary_monitor(); }
    std::vector<MonitorInfo> available_monitors() const { return windows().available_monitors(); }
    ShellResult<PhysicalSize> inner_size(std::string_view label) const { return windows().inner_size(label); }
    ShellResult<PhysicalSize> outer_size(std::string_view label) const { return windows().outer_size(label); }
    ShellResult<PhysicalPosition> outer_position(std::string_view label) const {
        return windows().outer_position(label);
    }
    ShellResult<void> set_min_inner_size(std::string_view label, std::optional<PhysicalSize> size) {
        return windows().set_min_inner_size(label, size);
    }
    ShellResult<void> set_inner_size(std::string_view label, PhysicalSize size) {
        return windows().set_inner_size(label, size);
    }
    ShellResult<void> set_outer_position(std::string_view label, PhysicalPosition position) {
        return windows().set_outer_position(label, position);
    }
    ShellResult<void> set_theme(std::string_view label, std::optional<Theme> theme) {
        return windows().set_theme(label, theme);
    }
    ShellResult<void> set_icons(std::string_view label, const RgbaImage& small_icon,
                                const RgbaImage& big_icon) {
        return windows().set_icons(label, small_icon, big_icon);
    }
    std::optional<NativeHandle> foreground_window() const { return windows().foreground_window(); }
    PhysicalPosition cursor_position() const { return windows().cursor_position(); }
    std::optional<WindowSnapshot> window_state(std::string_view label) const {
        return windows().window_state(label);
    }
    std::vector<WindowSnapshot> window_states() const { return windows().window_states(); }

    ShellResult<void> create_tray(TrayDefinition definition) {
        return tray().create_tray(std::move(definition));
    }
    bool has_tray(std::string_view id) const { return tray().has_tray(id); }
    ShellResult<void> set_tray_menu(std::string_view id, std::vector<TrayMenuItem> menu) {
        return tray().set_tray_menu(id, std::move(menu));
    }
    ShellResult<void> set_tray_tooltip(std::string_view id, std::string tooltip) {
        return tray().set_tray_tooltip(id, std::move(tooltip));
    }
    std::optional<ScreenRect> tray_rect(std::string_view id) const { return tray().tray_rect(id); }

    ShellResult<void> register_shortcut(std::string_view accelerator, ShortcutHandler handler) {
        return shortcuts().register_shortcut(accelerator, std::move(handler));
    }
    ShellResult<void> unregister_shortcut(std::string_view accelerator) {
        return shortcuts().unregister_shortcut(accelerator);
    }
    bool is_shortcut_registered(std::string_view accelerator) const {
        return shortcuts().is_shortcut_registered(accelerator);
    }

    void open_dialog(OpenDialogOptions options, OpenDialogDone done) {
        dialogs().open_dialog(std::move(options), std::move(done));
    }
    void save_dialog(SaveDialogOptions options, SaveDialogDone done) {
        dialogs().save_dialog(std::move(options), std::move(done));
    }
    void message_dialog(MessageDialogOptions options, MessageDialogDone done) {
        dialogs().message_dialog(std::move(options), std::move(done));
    }
};

}  // namespace ostrel::desktop::shell
