#pragma once
// The test-only control channel: a Unix-domain socket through which a test (C++ or a browser test
// harness) plays the person at a running shell: presses a shortcut, clicks into a window, clicks the
// tray or chooses one of its items, answers a dialog, presses a window's close button, brings another
// program to the front, installs, starts and closes other programs, adds an audio output to the
// simulated desktop, and reads the windows' states, the open dialogs, and what a skill did to the
// simulated desktop (what the shell was asked to open, the other programs and their windows, the keys
// typed, the clipboard, the audio outputs, the brightness, the notifications), each alone or all in one
// snapshot. Linked only into test programs, never into the shipped one.
//
// One JSON request per connection, answered with {"ok":true,"value":V} or {"ok":false,"error":"…"}:
//   {"op":"address"}                                  → {"origin":…,"token":…} (WebShell only)
//   {"op":"window_url","label":"main"}                → the page address of that window (WebShell only)
//   {"op":"windows"}                                  → [{label, handle, title, visible, minimized,
//                                                        focused, position:{x,y}, inner:{width,height},
//                                                        outer:{…}, min_inner, theme, scale_factor,
//                                                        small_icon, big_icon, always_on_top, and url
//                                                        where the shell serves pages}, …]
//   {"op":"request_close","label":"main"}             → null
//   {"op":"click_window","label":"main"}              → null (it comes to the front with the keyboard)
//   {"op":"focus_other_program","title":"Editor"}     → the other window's handle
//   {"op":"focus_desktop"}                            → null
//   {"op":"set_cursor","x":10,"y":20}                 → null
//   {"op":"press_shortcut","accelerator":"Alt+Space"} → whether one was registered
//   {"op":"take_shortcut_elsewhere","accelerator":…}  → null
//   {"op":"shortcuts"}                                → the registered accelerators
//   {"op":"click_tray","id":"ostrel","button":"left"|"right"|"middle","state":"up"|"down",
//    "kind":"click"|"double_click"|"enter"|"move"|"leave"} → null
//   {"op":"choose_tray_item","id":"ostrel","item":"quit"} → null
//   {"op":"tray","id":"ostrel"}                       → {id, tooltip, icon:{width,height}, menu:[{id,label}],
//                                                        menu_open, rect:{left,top,width,height}} or null
//   {"op":"answer_dialog","paths":["/a"]|null,"button":"ok"|"cancel"|"yes"|"no"} → null
//   {"op":"answer_open_dialog", paths/button as above} → whether a dialog was open (none: nothing kept)
//   {"op":"dialogs"}                                  → {"open":N,"opened":M}
//   {"op":"open_dialogs"}                             → the open ones, oldest first: [{kind:"open"|"save"|
//                                                        "message", title, then directory, multiple,
//                                                        default_path, filters:[{name,extensions}] (open),
//                                                        default_path, filters (save), message,
//                                                        buttons:"ok"|"ok_cancel"|"yes_no" (message)}]
//   {"op":"shell_launches"}                           → what the shell was asked to open, in order
//   {"op":"add_audio_output","id":"spk","name":"Speakers","percent":40} → null (an active output)
//   {"op":"audio_output","id":"spk"}                  → {volume (0 to 1), muted} or null
//   {"op":"audio_outputs"}                            → [{id, name, flow:"render"|"capture", active,
//                                                        default, percent, muted}] in enumeration order
//   {"op":"desktop"}                                  → {processes:[{pid,image,own}], windows:[{handle,
//                                                        title, class, pid, own, visible, minimized,
//                                                        foreground}] (the front first), apps:[{id,
//                                                        name, program}] (the Apps folder's programs)}
//   {"op":"install_app","name":"Editor"}              → the Apps-folder id of a new app of that name
//   {"op":"start_app","id":"…"}                       → the process id (the person starts it by hand)
//   {"op":"close_program_window","handle":N}          → null (another program's window, closed by the
//                                                        person; a program left without one ends)
//   {"op":"typed"}                                    → {lines:[one per input sent: its text, other keys
//                                                        as ⟨Name⟩], received:[{handle,title,text}]}
//   {"op":"clipboard"}                                → {text (or null), image}
//   {"op":"brightness"}                               → {panels:[{name,active,brightness}],
//                                                        monitors:[{description,level,minimum,maximum}]}
//   {"op":"notifications"}                            → [{app,title,text}] in the order shown
//   {"op":"state","tray":"ostrel"}                    → one snapshot of the reads above: {windows, tray,
//                                                        shortcuts, dialogs (open_dialogs), launches
//                                                        (shell_launches), desktop, typed, clipboard,
//                                                        audio (audio_outputs), brightness,
//                                                        notifications}
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "ostrel-core/json/value.hpp"
#include "shell/local_socket.hpp"
#include "shell/shell_core.hpp"

namespace ostrel::desktop::shell {

class ControlChannel {
public:
    static ShellResult<std::unique_ptr<ControlChannel>> open(ShellCore& shell,
                                                             const std::filesystem::path& socket_path);

    const std::filesystem::path& path() const { return server_->path(); }
    // One request, answered as the socket answers it (for in-process use).
    std::string answer(std::string_view request);

private:
    explicit ControlChannel(ShellCore& shell) : shell_(shell) {}
    ShellCore& shell_;
    std::unique_ptr<LocalSocketServer> server_;
};

// A client's request: the value of a successful answer, or the error's text.
ShellResult<core::json::Value> control_request(const std::filesystem::path& socket_path,
                                               std::string_view request_json);

}  // namespace ostrel::desktop::shell
