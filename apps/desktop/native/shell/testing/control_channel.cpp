/*
 * Answers JSON requests on a local socket that read and drive the shell and its simulated desktop.
 * ControlChannel::answer looks the request's "op" up in kParts, the single reads, and then in
 * kOperations; the function found there returns JSON text or an error message, and answer wraps
 * either in an object with "ok". The `state` operation runs the whole of kParts into one object,
 * so a read gives the same shape alone and in the snapshot. control_request is the client's side:
 * it sends a request and unwraps the answer.
 */
#include "shell/testing/control_channel.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <expected>

#include "ostrel-core/json/writer.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-core/text/unicode.hpp"
#include "ostrel-platform-windows/sim/sim_audio.hpp"
#include "ostrel-platform-windows/sim/sim_clipboard.hpp"
#include "ostrel-platform-windows/sim/sim_monitor_config.hpp"
#include "ostrel-platform-windows/sim/sim_shell.hpp"
#include "ostrel-platform-windows/sim/sim_toasts.hpp"
#include "ostrel-platform-windows/sim/sim_wmi.hpp"
#include "ostrel-platform-windows/utf16.hpp"
#include "shell/call_fields.hpp"
#include "shell/web_shell.hpp"

namespace ostrel::desktop::shell {

namespace json = core::json;
using json::Value;

namespace {

void write_size(json::JsonWriter& w, std::optional<PhysicalSize> s) {
    // The caller has already written the key, so a missing size must still write a value: null.
    if (!s) return (void)w.null();
    w.begin_object().key("width").integer(s->width).key("height").integer(s->height).end_object();
}

// With the page's address where the shell serves pages, so a reader needs no second request per window.
void write_window(json::JsonWriter& w, const WindowSnapshot& s, WebShell* web) {
    w.begin_object();
    w.key("label").string(s.label);
    w.key("handle").integer(s.handle);
    w.key("title").string(s.settings.title);
    w.key("visible").boolean(s.visible);
    w.key("minimized").boolean(s.minimized);
    w.key("focused").boolean(s.focused);
    w.key("always_on_top").boolean(s.always_on_top);
    w.key("decorated").boolean(s.settings.decorated);
    w.key("position")
        .begin_object()
        .key("x")
        .integer(s.position.x)
        .key("y")
        .integer(s.position.y)
        .end_object();
    w.key("inner");
    write_size(w, s.inner);
    w.key("outer");
    write_size(w, s.outer);
    w.key("min_inner");
    write_size(w, s.settings.min_inner);
    w.key("theme");
    // An unset theme is written as null and so stays distinct from "light".
    if (s.settings.theme)
        w.string(*s.settings.theme == Theme::Dark ? "dark" : "light");
    else
        w.null();
    w.key("scale_factor").f64(s.scale_factor);
    w.key("small_icon").optional_integer(s.settings.small_icon);
    w.key("big_icon").optional_integer(s.settings.big_icon);
    // Without a web shell the key is left out altogether, not written as null.
    if (web) w.key("url").string(web->window_url(s.label));
    w.end_object();
}

std::string_view kind_name(DialogKind kind) {
    switch (kind) {
        case DialogKind::Open:
            return "open";
        case DialogKind::Save:
            return "save";
        case DialogKind::Message:
            return "message";
    }
    // Reached only by a value outside the enumerators. The switch has no default, which lets a
    // compiler warn when a new kind is not handled.
    return "open";
}

void write_filters(json::JsonWriter& w, const std::vector<FileFilter>& filters) {
    w.begin_array();
    for (const auto& filter : filters) {
        w.begin_object().key("name").string(filter.name).key("extensions").begin_array();
        for (const auto& extension : filter.extensions) w.string(extension);
        w.end_array().end_object();
    }
    w.end_array();
}

void write_dialog(json::JsonWriter& w, const DialogRecord& d) {
    w.begin_object().key("kind").string(kind_name(d.kind));
    // Only the part of the record that belongs to its kind is written, so a reader must look at
    // "kind" before it expects the other keys.
    switch (d.kind) {
        case DialogKind::Open:
            w.key("title").string(d.open.title).key("directory").boolean(d.open.directory);
            w.key("multiple")
                .boolean(d.open.multiple)
                .key("default_path")
                .optional_string(d.open.default_path);
            w.key("filters");
            write_filters(w, d.open.filters);
            break;
        case DialogKind::Save:
            w.key("title").string(d.save.title).key("default_path").optional_string(d.save.default_path);
            w.key("filters");
            write_filters(w, d.save.filters);
            break;
        case DialogKind::Message:
            w.key("title").string(d.message.title).key("message").string(d.message.message);
            // Button sets other than YesNo and OkCancel are written as "ok".
            w.key("buttons").string(d.message.buttons == MessageButtons::YesNo      ? "yes_no"
                                    : d.message.buttons == MessageButtons::OkCancel ? "ok_cancel"
                                                                                    : "ok");
            break;
    }
    w.end_object();
}

// A key sent without text, as a person would name it.
std::string key_name(std::uint16_t vk) {
    switch (vk) {
        case 0x08:
            return "Backspace";
        case 0x09:
            return "Tab";
        case 0x0D:
            return "Enter";
        case 0x10:
            return "Shift";
        case 0x11:
            return "Ctrl";
        case 0x12:
            return "Alt";
        case 0x1B:
            return "Esc";
        case 0x20:
            return "Space";
        case 0x25:
            return "Left";
        case 0x26:
            return "Up";
        case 0x27:
            return "Right";
        case 0x28:
            return "Down";
        case 0x2E:
            return "Delete";
        case 0x5B:
            return "Win";
        default:
            break;
    }
    // Windows gives the digit and letter keys their ASCII codes, so the code is the character:
    // 0x41 gives "A".
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return std::string(1, static_cast<char>(vk));
    // F1 is 0x70, and 0x70 - 0x6F is 1; the last one, 0x87, gives F24.
    if (vk >= 0x70 && vk <= 0x87) return "F" + std::to_string(vk - 0x6F);
    // The number is decimal: 0xA0 becomes "VK 160".
    return "VK " + std::to_string(vk);
}

// One SendInput call as a line: the text of its Unicode keys, and each other key pressed in ⟨⟩.
std::string typed_line(const std::vector<platform::win::KeyboardInput>& batch) {
    namespace key_flag = platform::win::key_flag;
    std::string line;
    // Unicode keys carry one UTF-16 unit each, and a character outside the basic plane arrives as
    // two. They are gathered into a run and converted together, since half a pair cannot be
    // converted alone.
    std::u16string units;
    for (const auto& key : batch) {
        // Only presses count; with the releases too, each character would appear twice.
        if ((key.flags & key_flag::kKeyUp) != 0) continue;
        if ((key.flags & key_flag::kUnicode) != 0) {
            units.push_back(static_cast<char16_t>(key.scan));
            continue;
        }
        // The text gathered so far goes out before the named key, which keeps the order of typing:
        // h, i, Enter gives "hi⟨Enter⟩".
        line += platform::from_utf16(units);
        units.clear();
        line += "⟨" + key_name(key.virtual_key) + "⟩";
    }
    // Text after the last named key is still waiting in units.
    return line + platform::from_utf16(units);
}

// Puts value_json in as it stands, so it must already be valid JSON: null gives
// {"ok":true,"value":null}. A plain string has to go through a JsonWriter first, as install_app
// does with its id.
std::string ok(std::string_view value_json) {
    return "{\"ok\":true,\"value\":" + std::string(value_json) + "}";
}

// Takes plain text, unlike ok: the writer does the quoting, so a message may repeat text from the
// request.
std::string failed(std::string_view message) {
    json::JsonWriter w;
    w.begin_object().key("ok").boolean(false).key("error").string(message).end_object();
    return std::move(w).take();
}

// ---- What the channel reads: each part written by one function, alone or in a `state` snapshot ----

struct Reading {
    // References and pointers here are borrowed for one request; nothing in Reading owns the
    // shell.
    ShellCore& shell;
    WebShell* web;     // none: the shell serves no pages
    std::string tray;  // the tray icon read
};

// What a read asks: the tray icon to read, named "tray" in a `state` snapshot and "id" in the single
// read (either serves for both).
struct ReadRequest {
    std::optional<std::string> tray;
    std::optional<std::string> id;
};
constexpr auto kReadRequest =
    call_fields<ReadRequest>(call_field<&ReadRequest::tray, OrNone<json::StringCodec>>("tray"),
                             call_field<&ReadRequest::id, OrNone<json::StringCodec>>("id"));

void write_windows(json::JsonWriter& w, const Reading& in) {
    w.begin_array();
    // in.web goes along so that each window can carry its page's address.
    for (const auto& s : in.shell.window_states()) write_window(w, s, in.web);
    w.end_array();
}

void write_shortcuts(json::JsonWriter& w, const Reading& in) {
    w.begin_array();
    for (const auto& s : in.shell.registered_shortcuts()) w.string(s);
    w.end_array();
}

void write_tray(json::JsonWriter& w, const Reading& in) {
    auto tray = in.shell.tray_state(in.tray);
    // No such tray icon is a null and not an error, so a `state` snapshot is still complete when
    // the shell has no tray or the request names none.
    if (!tray) return (void)w.null();
    w.begin_object();
    w.key("id").string(tray->id).key("tooltip").string(tray->tooltip);
    w.key("icon");
    // The record holds two plain numbers; wrapping them in a PhysicalSize gives the icon the same
    // width and height keys as a window's sizes.
    write_size(w, PhysicalSize{tray->icon_width, tray->icon_height});
    w.key("menu").begin_array();
    for (const auto& item : tray->menu)
        w.begin_object().key("id").string(item.id).key("label").string(item.label).end_object();
    w.end_array();
    w.key("menu_open").boolean(tray->menu_open);
    w.key("rect").begin_object().key("left").integer(tray->rect.left).key("top").integer(tray->rect.top);
    w.key("width").integer(tray->rect.width).key("height").integer(tray->rect.height).end_object();
    w.end_object();
}

void write_open_dialogs(json::JsonWriter& w, const Reading& in) {
    w.begin_array();
    for (const auto& dialog : in.shell.open_dialogs()) write_dialog(w, dialog);
    w.end_array();
}

void write_shell_launches(json::JsonWriter& w, const Reading& in) {
    w.begin_array();
    for (const auto& launch : platform::sim::SimShell(in.shell.desktop()).launches())
        w.string(platform::from_utf16(launch.file));
    w.end_array();
}

void write_audio_outputs(json::JsonWriter& w, const Reading& in) {
    const platform::sim::SimAudio audio(in.shell.desktop());
    // The first entry of each flow's defaults decides the "default" flag below; the other entries
    // are not looked at.
    const auto render_default = audio.defaults(platform::win::DataFlow::Render)[0];
    const auto capture_default = audio.defaults(platform::win::DataFlow::Capture)[0];
    w.begin_array();
    for (const auto& e : audio.endpoints()) {
        // Capture endpoints are listed as well as render ones, and "flow" tells them apart. Each
        // is compared with the default of its own flow.
        const bool render = e.flow == platform::win::DataFlow::Render;
        w.begin_object().key("id").string(platform::from_utf16(e.id));
        // An endpoint without a friendly name shows its id instead.
        w.key("name").string(platform::from_utf16(e.friendly_name.value_or(e.id)));
        w.key("flow").string(render ? "render" : "capture");
        w.key("active").boolean((e.state & platform::win::device_state::kActive) != 0);
        w.key("default").boolean(e.id == (render ? render_default : capture_default));
        // Rounds to the nearest whole percent: a volume of 0.256 gives 26, where a plain cast
        // would give 25.
        w.key("percent").integer(std::lround(e.volume * 100.0F)).key("muted").boolean(e.muted).end_object();
    }
    w.end_array();
}

void write_desktop(json::JsonWriter& w, const Reading& in) {
    auto& desktop = in.shell.desktop();
    // Processes and windows are both marked "own" by comparing their pid with this one.
    const auto own = desktop.own_pid();
    const auto foreground = desktop.foreground();
    w.begin_object().key("processes").begin_array();
    for (const auto& p : desktop.processes()) {
        w.begin_object().key("pid").integer(p.pid).key("image").string(platform::from_utf16(p.image_path));
        w.key("own").boolean(p.pid == own).end_object();
    }
    w.end_array().key("windows").begin_array();
    for (const auto handle : desktop.z_order()) {
        const auto s = desktop.window(handle);
        // A handle whose window can't be read is skipped whole, so each entry in the list has all
        // its keys.
        if (!s) continue;
        w.begin_object().key("handle").integer(s->handle).key("title").string(platform::from_utf16(s->title));
        w.key("class").string(platform::from_utf16(s->class_name)).key("pid").integer(s->pid);
        w.key("own").boolean(s->pid == own);
        w.key("visible").boolean(s->visible).key("minimized").boolean(s->minimized);
        w.key("foreground").boolean(foreground == handle).end_object();
    }
    w.end_array().key("apps").begin_array();
    for (const auto& app : platform::sim::SimShell(desktop).apps()) {
        // Apps without an apps folder id are left out: that id is what the list gives as "id", and
        // start_app needs one to find an app.
        if (app.apps_folder_id.empty()) continue;
        w.begin_object().key("id").string(platform::from_utf16(app.apps_folder_id));
        w.key("name").string(platform::from_utf16(app.display_name));
        w.key("program").string(platform::from_utf16(app.exe_path)).end_object();
    }
    w.end_array().end_object();
}

void write_typed(json::JsonWriter& w, const Reading& in) {
    auto& desktop = in.shell.desktop();
    const auto journal = desktop.input_journal();
    // "lines" is what was sent, one entry for each input batch; "received" is the text that
    // windows got, so the two can be compared.
    w.begin_object().key("lines").begin_array();
    for (const auto& batch : journal) w.string(typed_line(batch));
    w.end_array().key("received").begin_array();
    for (const auto handle : desktop.z_order()) {
        const auto received = desktop.received_text(handle);
        // Windows that received nothing are left out.
        if (received.empty()) continue;
        const auto s = desktop.window(handle);
        w.begin_object().key("handle").integer(handle);
        // Unlike write_desktop, this keeps an entry whose window can't be read, with an empty
        // title, so the received text is not lost.
        w.key("title").string(s ? platform::from_utf16(s->title) : "");
        w.key("text").string(platform::from_utf16(received)).end_object();
    }
    w.end_array().end_object();
}

void write_clipboard(json::JsonWriter& w, const Reading& in) {
    const platform::sim::SimClipboard clipboard(in.shell.desktop());
    const auto held = clipboard.text();
    w.begin_object().key("text");
    if (held)
        w.string(platform::from_utf16(*held));
    else
        w.null();
    // Tells only whether there is an image; its data is not sent.
    w.key("image").boolean(clipboard.dib().has_value()).end_object();
}

void write_brightness(json::JsonWriter& w, const Reading& in) {
    auto& desktop = in.shell.desktop();
    w.begin_object().key("panels").begin_array();
    for (const auto& panel : platform::sim::SimWmi(desktop).panels()) {
        w.begin_object().key("name").string(platform::from_utf16(panel.instance_name));
        w.key("active").boolean(panel.active).key("brightness").integer(panel.brightness).end_object();
    }
    w.end_array().key("monitors").begin_array();
    const platform::sim::SimMonitorConfig config(desktop);
    for (const auto& display : desktop.monitors()) {
        // The count of physical monitors behind a display is not asked for: the index rises until
        // physical_monitor returns none. The break ends this display only, and the next one starts
        // again at 0.
        for (std::size_t i = 0;; ++i) {
            const auto monitor = config.physical_monitor(display.handle, i);
            if (!monitor) break;
            w.begin_object().key("description").string(platform::from_utf16(monitor->description));
            // The level is the raw figure, not a percentage; it has meaning only between the
            // minimum and maximum that follow.
            w.key("level").integer(monitor->raw);
            // A monitor without a brightness range reports 0 as its minimum and takes its maximum
            // from vcp_maximum, which may itself be absent.
            w.key("minimum").integer(monitor->brightness ? monitor->brightness->minimum : 0);
            w.key("maximum");
            if (monitor->brightness)
                w.integer(monitor->brightness->maximum);
            else
                w.optional_integer(monitor->vcp_maximum);
            w.end_object();
        }
    }
    w.end_array().end_object();
}

void write_notifications(json::JsonWriter& w, const Reading& in) {
    w.begin_array();
    for (const auto& toast : platform::sim::SimToasts(in.shell.desktop()).shown()) {
        w.begin_object().key("app").string(platform::from_utf16(toast.app_user_model_id));
        w.key("title").string(platform::from_utf16(toast.title));
        w.key("text").string(platform::from_utf16(toast.text)).end_object();
    }
    w.end_array();
}

// One read: the op that asks for it alone, its key in a `state` snapshot, and the function that
// writes it. The two names may differ: the op "open_dialogs" appears under "dialogs". write must
// produce exactly one JSON value, because state has just written the key for it.
struct Part {
    std::string_view op;
    std::string_view key;  // its name in a `state` snapshot
    void (*write)(json::JsonWriter&, const Reading&);
};
// The order of the rows is the order of keys in the snapshot. A row added here is at once
// available as an operation and as a part of `state`.
constexpr Part kParts[] = {
    {"windows", "windows", write_windows},
    {"tray", "tray", write_tray},
    {"shortcuts", "shortcuts", write_shortcuts},
    {"open_dialogs", "dialogs", write_open_dialogs},
    {"shell_launches", "launches", write_shell_launches},
    {"desktop", "desktop", write_desktop},
    {"typed", "typed", write_typed},
    {"clipboard", "clipboard", write_clipboard},
    {"audio_outputs", "audio", write_audio_outputs},
    {"brightness", "brightness", write_brightness},
    {"notifications", "notifications", write_notifications},
};

// ---- The operations: one row each, its request read by the rule of call_fields.hpp ----

struct At {
    ShellCore& shell;
    WebShell* web;  // none: the shell serves no pages
};

// The value's JSON text, or the error's.
using Answer = std::expected<std::string, std::string>;

// A plain function pointer lets handlers with different request structs share one constexpr table;
// run_operation hides the struct behind this common signature.
struct Operation {
    std::string_view op;
    Answer (*run)(json::Value&& request, const At& at);
};

// Reads the request by the field table, then calls the handler with the resulting struct. Both are
// template arguments, so each pair becomes a function of its own whose address fits
// Operation::run, and a table whose struct does not suit its handler fails to compile.
template <const auto& Table, auto Handler>
Answer run_operation(json::Value&& request, const At& at) {
    return Handler(read_call_fields<Table>(std::move(request)), at);
}

template <const auto& Table, auto Handler>
constexpr Operation operation(std::string_view op) {
    return Operation{op, &run_operation<Table, Handler>};
}

// For actions with nothing to report: success is a JSON null, and a ShellError becomes its
// message, since Answer carries errors as text.
Answer done(const ShellResult<void>& result) {
    OSTREL_TRY_MAP_VOID(&ShellError::message, result);
    return "null";
}

// Runs write on a fresh writer and takes the text out; write must leave one complete JSON value
// behind.
template <class Write>
Answer written(Write write) {
    json::JsonWriter w;
    write(w);
    return std::move(w).take();
}

using Text = OrDefault<json::StringCodec>;
using MaybeText = OrNone<json::StringCodec>;
using MaybeI32 = OrNone<json::IntegerCodec<std::int32_t>>;

// Gives operations without fields a request struct too, so that they fit run_operation like the
// rest.
struct Nothing {};
constexpr auto kNothing = call_fields<Nothing>();
// The small request structs are shared by operations that take the same field: Label serves
// window_url, request_close and click_window, and Id serves start_app and audio_output.
struct Label {
    std::string label;
};
constexpr auto kLabel = call_fields<Label>(call_field<&Label::label, Text>("label"));
struct Title {
    std::string title;
};
constexpr auto kTitle = call_fields<Title>(call_field<&Title::title, Text>("title"));
struct Id {
    std::string id;
};
constexpr auto kId = call_fields<Id>(call_field<&Id::id, Text>("id"));
struct Accelerator {
    std::string accelerator;
};
constexpr auto kAccelerator =
    call_fields<Accelerator>(call_field<&Accelerator::accelerator, Text>("accelerator"));

Answer address(const Nothing&, const At& at) {
    // at.web is null when the shell is not a WebShell, and both the origin and the token come from
    // there.
    if (!at.web) return std::unexpected("no address: this shell serves no pages");
    return written([&](json::JsonWriter& w) {
        w.begin_object()
            .key("origin")
            .string(at.web->origin())
            .key("token")
            .string(at.web->token())
            .end_object();
    });
}

Answer window_url(const Label& r, const At& at) {
    if (!at.web) return std::unexpected("no address: this shell serves no pages");
    return written([&](json::JsonWriter& w) { w.string(at.web->window_url(r.label)); });
}

// Everything the simulated desktop's page shows, read in one request.
Answer state(const ReadRequest& r, const At& at) {
    // "tray" wins over "id": with "tray":"a" and "id":"b" the icon read is "a". With neither, the
    // id is empty.
    const Reading in{at.shell, at.web, r.tray.value_or(r.id.value_or(""))};
    return written([&](json::JsonWriter& w) {
        w.begin_object();
        for (const Part& part : kParts) {
            w.key(part.key);
            part.write(w, in);
        }
        w.end_object();
    });
}

struct Handle {
    // Optional, so that a request without a handle is not taken for handle 0.
    std::optional<std::int32_t> handle;
};
constexpr auto kHandle = call_fields<Handle>(call_field<&Handle::handle, MaybeI32>("handle"));

Answer close_program_window(const Handle& r, const At& at) {
    // The test for a missing handle comes first because the call dereferences it. A missing handle
    // and one the desktop won't close get the same error.
    if (!r.handle || !at.shell.desktop().close_program_window(static_cast<platform::win::Hwnd>(*r.handle)))
        return std::unexpected("no other program's window has that handle");
    return "null";
}

struct AppName {
    std::optional<std::string> name;
};
constexpr auto kAppName = call_fields<AppName>(call_field<&AppName::name, MaybeText>("name"));

Answer install_app(const AppName& r, const At& at) {
    // Covers a missing name as well as a blank one, so the name can be dereferenced from here on.
    if (!r.name || core::is_blank(*r.name)) return std::unexpected("an app needs a name");
    // Kept one name a line for the next start (see SimulatedMachine).
    if (core::has_control_character(*r.name)) return std::unexpected("an app's name is one line of text");
    platform::sim::SimShell shell(at.shell.desktop());
    // White space around the name is trimmed. The number passed is one more than the apps already
    // there: with four installed it is 5.
    platform::sim::SimApp app = platform::sim::person_app(platform::to_utf16(core::trim_white_space(*r.name)),
                                                          shell.apps().size() + 1);
    // Copied out before the app is moved into the shell; this is the id the caller later gives to
    // start_app.
    std::string id = platform::from_utf16(app.apps_folder_id);
    shell.install_app(std::move(app));
    return written([&](json::JsonWriter& w) { w.string(id); });
}

Answer start_app(const Id& r, const At& at) {
    const auto pid = platform::sim::SimShell(at.shell.desktop()).start_app(platform::to_utf16(r.id));
    if (!pid) return std::unexpected("no installed app has that id");
    // The answer is the new process's pid, which also appears in the process list of the `desktop`
    // read.
    return written([&](json::JsonWriter& w) { w.integer(*pid); });
}

Answer request_close(const Label& r, const At& at) { return done(at.shell.request_close(r.label)); }

Answer focus_other_program(const Title& r, const At& at) {
    const NativeHandle handle = at.shell.focus_other_program(r.title);
    return written([&](json::JsonWriter& w) { w.integer(handle); });
}

// A click is reduced to its effect on focus; no mouse button or position is involved.
Answer click_window(const Label& r, const At& at) { return done(at.shell.set_focus(r.label)); }

Answer focus_desktop(const Nothing&, const At& at) {
    at.shell.focus_desktop();
    return "null";
}

struct Point {
    // The coordinates are signed, so a point left of or above the origin can be given.
    std::int32_t x = 0;
    std::int32_t y = 0;
};
constexpr auto kPoint =
    call_fields<Point>(call_field<&Point::x, OrDefault<json::IntegerCodec<std::int32_t>>>("x"),
                       call_field<&Point::y, OrDefault<json::IntegerCodec<std::int32_t>>>("y"));

Answer set_cursor(const Point& r, const At& at) {
    at.shell.set_cursor_position({r.x, r.y});
    return "null";
}

Answer press_shortcut(const Accelerator& r, const At& at) {
    // A false is still a successful answer, {"ok":true,"value":false}, so a caller must look at
    // the value and not only at "ok".
    return at.shell.press_shortcut(r.accelerator) ? "true" : "false";
}

Answer take_shortcut_elsewhere(const Accelerator& r, const At& at) {
    at.shell.take_shortcut_elsewhere(r.accelerator);
    return "null";
}

struct TrayClick {
    std::string id;
    // These three stay optional here, and click_tray picks the defaults, so the words and their
    // defaults stand together in one place.
    std::optional<std::string> button;
    std::optional<std::string> state;
    std::optional<std::string> kind;
};
constexpr auto kTrayClick = call_fields<TrayClick>(
    call_field<&TrayClick::id, Text>("id"), call_field<&TrayClick::button, MaybeText>("button"),
    call_field<&TrayClick::state, MaybeText>("state"), call_field<&TrayClick::kind, MaybeText>("kind"));

Answer click_tray(const TrayClick& r, const At& at) {
    TrayIconEvent event;
    // With only an id the event is a left button, up, click. Words not listed below are not
    // refused but fall to the same defaults, so a misspelt "rigth" acts as a left click.
    const auto button = r.button.value_or("left");
    event.button = button == "right"    ? MouseButton::Right
                   : button == "middle" ? MouseButton::Middle
                                        : MouseButton::Left;
    event.state = r.state.value_or("up") == "down" ? ButtonState::Down : ButtonState::Up;
    const auto kind = r.kind.value_or("click");
    event.kind = kind == "double_click" ? TrayEventKind::DoubleClick
                 : kind == "enter"      ? TrayEventKind::Enter
                 : kind == "move"       ? TrayEventKind::Move
                 : kind == "leave"      ? TrayEventKind::Leave
                                        : TrayEventKind::Click;
    // The shell's own error, if it has one for this id, becomes the answer's error.
    return done(at.shell.click_tray(r.id, event));
}

struct TrayItem {
    std::string id;
    std::string item;
};
constexpr auto kTrayItem =
    call_fields<TrayItem>(call_field<&TrayItem::id, Text>("id"), call_field<&TrayItem::item, Text>("item"));

Answer choose_tray_item(const TrayItem& r, const At& at) {
    return done(at.shell.choose_tray_item(r.id, r.item));
}

struct DialogReply {
    std::optional<std::vector<std::string>> paths;
    std::optional<std::string> button;

    // Turns the request's words into the shell's DialogAnswer for both answering operations. No
    // button stays none, while a button word other than yes, no or cancel counts as Ok.
    DialogAnswer answer() const {
        DialogAnswer answer{.paths = paths, .button = std::nullopt};
        if (button) {
            answer.button = *button == "yes"      ? MessageAnswer::Yes
                            : *button == "no"     ? MessageAnswer::No
                            : *button == "cancel" ? MessageAnswer::Cancel
                                                  : MessageAnswer::Ok;
        }
        return answer;
    }
};
constexpr auto kDialogReply =
    call_fields<DialogReply>(call_field<&DialogReply::paths, OrNone<EachOf<json::StringCodec>>>("paths"),
                             call_field<&DialogReply::button, MaybeText>("button"));

Answer answer_dialog(const DialogReply& r, const At& at) {
    // Returns null whether or not a dialog is open; answer_open_dialog is the one that reports
    // back.
    at.shell.answer_dialog(r.answer());
    return "null";
}

Answer answer_open_dialog(const DialogReply& r, const At& at) {
    // Passes on the shell's true or false as the value, so a false here is not an error answer.
    return at.shell.answer_open_dialog(r.answer()) ? "true" : "false";
}

Answer dialogs(const Nothing&, const At& at) {
    return written([&](json::JsonWriter& w) {
        // Only counts: "open" is the number open now and "opened" the length of the history. The
        // `open_dialogs` read gives the records themselves.
        w.begin_object().key("open").integer(at.shell.open_dialog_count());
        w.key("opened").integer(at.shell.dialog_history().size()).end_object();
    });
}

struct AudioOutput {
    std::optional<std::string> id;
    std::optional<std::string> name;
    std::optional<std::int32_t> percent;
};
constexpr auto kAudioOutput = call_fields<AudioOutput>(
    call_field<&AudioOutput::id, MaybeText>("id"), call_field<&AudioOutput::name, MaybeText>("name"),
    call_field<&AudioOutput::percent, MaybeI32>("percent"));

Answer add_audio_output(const AudioOutput& r, const At& at) {
    // The id is required because audio_output looks the endpoint up by it, and it also stands in
    // for a missing name.
    if (!r.id || r.id->empty()) return std::unexpected("an audio output needs an id");
    platform::sim::SimEndpoint endpoint;
    endpoint.id = platform::to_utf16(*r.id);
    endpoint.friendly_name = platform::to_utf16(r.name.value_or(*r.id));
    // Without a percent the endpoint keeps the volume a new SimEndpoint starts with.
    if (r.percent) {
        if (*r.percent < 0 || *r.percent > 100) return std::unexpected("percent is 0 to 100");
        // Stored as a fraction: 40 becomes 0.4, which write_audio_outputs turns back into 40.
        endpoint.volume = static_cast<float>(*r.percent) / 100.0F;
    }
    // Comes after all the checks, so a refused request adds nothing.
    platform::sim::SimAudio(at.shell.desktop()).add_endpoint(std::move(endpoint));
    return "null";
}

Answer audio_output(const Id& r, const At& at) {
    const auto endpoint = platform::sim::SimAudio(at.shell.desktop()).endpoint(platform::to_utf16(r.id));
    // An unknown id is a null value and not an error, unlike in start_app, so a caller can ask
    // whether an endpoint exists.
    if (!endpoint) return "null";
    return written([&](json::JsonWriter& w) {
        w.begin_object()
            .key("volume")
            .f64(endpoint->volume)
            .key("muted")
            .boolean(endpoint->muted)
            .end_object();
    });
}

// Each row ties a name to a field table and its handler. A name must not repeat one in kParts:
// answer searches that table first, so the row here would not be reached.
constexpr Operation kOperations[] = {
    operation<kNothing, &address>("address"),
    operation<kLabel, &window_url>("window_url"),
    operation<kReadRequest, &state>("state"),
    operation<kHandle, &close_program_window>("close_program_window"),
    operation<kAppName, &install_app>("install_app"),
    operation<kId, &start_app>("start_app"),
    operation<kLabel, &request_close>("request_close"),
    operation<kTitle, &focus_other_program>("focus_other_program"),
    operation<kLabel, &click_window>("click_window"),
    operation<kNothing, &focus_desktop>("focus_desktop"),
    operation<kPoint, &set_cursor>("set_cursor"),
    operation<kAccelerator, &press_shortcut>("press_shortcut"),
    operation<kAccelerator, &take_shortcut_elsewhere>("take_shortcut_elsewhere"),
    operation<kTrayClick, &click_tray>("click_tray"),
    operation<kTrayItem, &choose_tray_item>("choose_tray_item"),
    operation<kDialogReply, &answer_dialog>("answer_dialog"),
    operation<kDialogReply, &answer_open_dialog>("answer_open_dialog"),
    operation<kNothing, &dialogs>("dialogs"),
    operation<kAudioOutput, &add_audio_output>("add_audio_output"),
    operation<kId, &audio_output>("audio_output"),
};

// The reads alone: each part of the snapshot under its own name.
Answer read_part(const Part& part, const At& at, json::Value&& request) {
    const auto r = read_call_fields<kReadRequest>(std::move(request));
    // Picks the tray as state does, so a read alone and the snapshot agree for the same request.
    const Reading in{at.shell, at.web, r.tray.value_or(r.id.value_or(""))};
    return written([&](json::JsonWriter& w) { part.write(w, in); });
}

struct Request {
    // Read on its own first, since the op decides which field table the whole request is then read
    // with.
    std::string op;
};
constexpr auto kRequest = call_fields<Request>(call_field<&Request::op, Text>("op"));

}  // namespace

ShellResult<std::unique_ptr<ControlChannel>> ControlChannel::open(ShellCore& shell,
                                                                  const std::filesystem::path& socket_path) {
    OSTREL_TRY(server, LocalSocketServer::bind(socket_path));
    // The constructor is not public, so std::make_unique can't be used.
    auto channel = std::unique_ptr<ControlChannel>(new ControlChannel(shell));
    channel->server_ = std::move(server);
    // Serving starts last, once the channel is complete. The callback holds a plain pointer, which
    // stays good when the unique_ptr is returned because the object itself does not move; the
    // channel must live for as long as its server calls back.
    channel->server_->serve([c = channel.get()](std::string request) { return c->answer(request); });
    return channel;
}

std::string ControlChannel::answer(std::string_view request_text) {
    auto request = json::parse_json_value(request_text);
    // Text that is not JSON and JSON that is not an object, such as an array, get the same error.
    if (!request || request->kind() != Value::Kind::Object) return failed("a request is one JSON object");
    // Reads from a copy, because read_call_fields takes its value over and the handler still needs
    // the whole request.
    const std::string op = read_call_fields<kRequest>(Value(*request)).op;
    // The cast gives null for a shell that is not a WebShell; window entries then have no url, and
    // address and window_url answer with an error.
    const At at{shell_, dynamic_cast<WebShell*>(&shell_)};
    // Starts as the error and is replaced only when one of the two tables has the op.
    Answer answer = std::unexpected("unknown operation " + op);
    if (const auto part = std::ranges::find(kParts, op, &Part::op); part != std::end(kParts))
        answer = read_part(*part, at, std::move(*request));
    else if (const auto row = std::ranges::find(kOperations, op, &Operation::op);
             row != std::end(kOperations))
        answer = row->run(std::move(*request), at);
    // Errors travel as ordinary JSON answers, so the client can tell a refused operation from a
    // failed connection.
    return answer ? ok(*answer) : failed(answer.error());
}

ShellResult<Value> control_request(const std::filesystem::path& socket_path, std::string_view request_json) {
    // A failed connection or exchange returns here with the socket's own error; the checks below
    // concern only the text that came back.
    OSTREL_TRY(answer, local_request(socket_path, request_json));
    auto value = json::parse_json_value(answer);
    if (!value)
        return std::unexpected(
            ShellError(shell_error::Refused{"the control channel's answer is not JSON: " + answer}));
    const Value* ok = value->find("ok");
    // "ok" must be a real boolean: an answer that lacks it, or has a string or number there, is
    // reported whole as malformed.
    if (!ok || ok->kind() != Value::Kind::Bool)
        return std::unexpected(ShellError(shell_error::Refused{"malformed answer: " + answer}));
    if (!ok->as_bool()) {
        const Value* error = value->find("error");
        // Prefers the channel's own message; when "error" is missing or not a string, the whole
        // answer is used so that nothing is lost.
        return std::unexpected(ShellError(shell_error::Refused{
            error && error->kind() == Value::Kind::String ? error->as_string() : answer}));
    }
    const Value* v = value->find("value");
    // The value is copied out because v points into the local document. A successful answer
    // without a "value" gives a default Value instead of an error.
    return v ? *v : Value{};
}

}  // namespace ostrel::desktop::shell
