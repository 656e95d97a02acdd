#include "shell/testing/control_channel.hpp"

#include <fmt/format.h>

#include <cmath>

#include "ostrel-core/json/writer.hpp"
#include "ostrel-core/text/unicode.hpp"
#include "ostrel-platform-windows/sim/sim_audio.hpp"
#include "ostrel-platform-windows/sim/sim_clipboard.hpp"
#include "ostrel-platform-windows/sim/sim_monitor_config.hpp"
#include "ostrel-platform-windows/sim/sim_shell.hpp"
#include "ostrel-platform-windows/sim/sim_toasts.hpp"
#include "ostrel-platform-windows/sim/sim_wmi.hpp"
#include "ostrel-platform-windows/utf16.hpp"
#include "shell/web_shell.hpp"

namespace ostrel::desktop::shell {

namespace json = core::json;
using json::Value;

namespace {

std::optional<std::string> text(const Value& v, std::string_view key) {
    const Value* m = v.find(key);
    if (!m || m->kind() != Value::Kind::String) return std::nullopt;
    return m->as_string();
}

std::optional<std::int64_t> integer(const Value& v, std::string_view key) {
    const Value* m = v.find(key);
    if (!m || m->kind() != Value::Kind::Number) return std::nullopt;
    auto n = json::number_to_integer<std::int32_t>(m->as_number(), "i32");
    return n ? std::optional<std::int64_t>(*n) : std::nullopt;
}

void write_size(json::JsonWriter& w, std::optional<PhysicalSize> s) {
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
    if (s.settings.theme)
        w.string(*s.settings.theme == Theme::Dark ? "dark" : "light");
    else
        w.null();
    w.key("scale_factor").f64(s.scale_factor);
    w.key("small_icon").optional_integer(s.settings.small_icon);
    w.key("big_icon").optional_integer(s.settings.big_icon);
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
            w.key("buttons").string(d.message.buttons == MessageButtons::YesNo      ? "yes_no"
                                    : d.message.buttons == MessageButtons::OkCancel ? "ok_cancel"
                                                                                    : "ok");
            break;
    }
    w.end_object();
}

DialogAnswer dialog_answer(const Value& r) {
    DialogAnswer answer;
    if (const Value* paths = r.find("paths"); paths && paths->kind() == Value::Kind::Array) {
        answer.paths.emplace();
        for (const auto& p : paths->as_array())
            if (p.kind() == Value::Kind::String) answer.paths->push_back(p.as_string());
    }
    if (auto button = text(r, "button")) {
        answer.button = *button == "yes"      ? MessageAnswer::Yes
                        : *button == "no"     ? MessageAnswer::No
                        : *button == "cancel" ? MessageAnswer::Cancel
                                              : MessageAnswer::Ok;
    }
    return answer;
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
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return std::string(1, static_cast<char>(vk));
    if (vk >= 0x70 && vk <= 0x87) return "F" + std::to_string(vk - 0x6F);
    return "VK " + std::to_string(vk);
}

// One SendInput call as a line: the text of its Unicode keys, and each other key pressed in ⟨⟩.
std::string typed_line(const std::vector<platform::win::KeyboardInput>& batch) {
    namespace key_flag = platform::win::key_flag;
    std::string line;
    std::u16string units;
    for (const auto& key : batch) {
        if ((key.flags & key_flag::kKeyUp) != 0) continue;
        if ((key.flags & key_flag::kUnicode) != 0) {
            units.push_back(static_cast<char16_t>(key.scan));
            continue;
        }
        line += platform::from_utf16(units);
        units.clear();
        line += "⟨" + key_name(key.virtual_key) + "⟩";
    }
    return line + platform::from_utf16(units);
}

std::string ok(std::string_view value_json) {
    return "{\"ok\":true,\"value\":" + std::string(value_json) + "}";
}

std::string failed(std::string_view message) {
    json::JsonWriter w;
    w.begin_object().key("ok").boolean(false).key("error").string(message).end_object();
    return std::move(w).take();
}

std::string from(const ShellResult<void>& result) {
    return result ? ok("null") : failed(result.error().message);
}

// ---- What the channel reads: each part written by one function, alone or in a `state` snapshot ----

struct Reading {
    ShellCore& shell;
    WebShell* web;  // none: the shell serves no pages
    const Value& request;
};

void write_windows(json::JsonWriter& w, const Reading& in) {
    w.begin_array();
    for (const auto& s : in.shell.window_states()) write_window(w, s, in.web);
    w.end_array();
}

void write_shortcuts(json::JsonWriter& w, const Reading& in) {
    w.begin_array();
    for (const auto& s : in.shell.registered_shortcuts()) w.string(s);
    w.end_array();
}

void write_tray(json::JsonWriter& w, const Reading& in) {
    // The snapshot names the tray icon as "tray"; the single read as "id".
    const auto id = text(in.request, "tray").or_else([&] { return text(in.request, "id"); });
    auto tray = in.shell.tray_state(id.value_or(""));
    if (!tray) return (void)w.null();
    w.begin_object();
    w.key("id").string(tray->id).key("tooltip").string(tray->tooltip);
    w.key("icon");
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
    const auto render_default = audio.defaults(platform::win::DataFlow::Render)[0];
    const auto capture_default = audio.defaults(platform::win::DataFlow::Capture)[0];
    w.begin_array();
    for (const auto& e : audio.endpoints()) {
        const bool render = e.flow == platform::win::DataFlow::Render;
        w.begin_object().key("id").string(platform::from_utf16(e.id));
        w.key("name").string(platform::from_utf16(e.friendly_name.value_or(e.id)));
        w.key("flow").string(render ? "render" : "capture");
        w.key("active").boolean((e.state & platform::win::device_state::kActive) != 0);
        w.key("default").boolean(e.id == (render ? render_default : capture_default));
        w.key("percent").integer(std::lround(e.volume * 100.0F)).key("muted").boolean(e.muted).end_object();
    }
    w.end_array();
}

void write_desktop(json::JsonWriter& w, const Reading& in) {
    auto& desktop = in.shell.desktop();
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
        if (!s) continue;
        w.begin_object().key("handle").integer(s->handle).key("title").string(platform::from_utf16(s->title));
        w.key("class").string(platform::from_utf16(s->class_name)).key("pid").integer(s->pid);
        w.key("own").boolean(s->pid == own);
        w.key("visible").boolean(s->visible).key("minimized").boolean(s->minimized);
        w.key("foreground").boolean(foreground == handle).end_object();
    }
    w.end_array().key("apps").begin_array();
    for (const auto& app : platform::sim::SimShell(desktop).apps()) {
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
    w.begin_object().key("lines").begin_array();
    for (const auto& batch : journal) w.string(typed_line(batch));
    w.end_array().key("received").begin_array();
    for (const auto handle : desktop.z_order()) {
        const auto received = desktop.received_text(handle);
        if (received.empty()) continue;
        const auto s = desktop.window(handle);
        w.begin_object().key("handle").integer(handle);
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
        for (std::size_t i = 0;; ++i) {
            const auto monitor = config.physical_monitor(display.handle, i);
            if (!monitor) break;
            w.begin_object().key("description").string(platform::from_utf16(monitor->description));
            w.key("level").integer(monitor->raw);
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

struct Part {
    std::string_view op;
    std::string_view key;  // its name in a `state` snapshot
    void (*write)(json::JsonWriter&, const Reading&);
};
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

}  // namespace

ShellResult<std::unique_ptr<ControlChannel>> ControlChannel::open(ShellCore& shell,
                                                                  const std::filesystem::path& socket_path) {
    auto server = LocalSocketServer::bind(socket_path);
    if (!server) return std::unexpected(server.error());
    auto channel = std::unique_ptr<ControlChannel>(new ControlChannel(shell));
    channel->server_ = std::move(*server);
    channel->server_->serve([c = channel.get()](std::string request) { return c->answer(request); });
    return channel;
}

std::string ControlChannel::answer(std::string_view request_text) {
    auto request = json::parse_json_value(request_text);
    if (!request || request->kind() != Value::Kind::Object) return failed("a request is one JSON object");
    const Value& r = *request;
    const std::string op = text(r, "op").value_or("");
    auto* web = dynamic_cast<WebShell*>(&shell_);
    json::JsonWriter w;

    if (op == "address") {
        if (!web) return failed("no address: this shell serves no pages");
        w.begin_object().key("origin").string(web->origin()).key("token").string(web->token()).end_object();
        return ok(w.text());
    }
    if (op == "window_url") {
        if (!web) return failed("no address: this shell serves no pages");
        w.string(web->window_url(text(r, "label").value_or("")));
        return ok(w.text());
    }
    for (const Part& part : kParts) {
        if (op != part.op) continue;
        part.write(w, Reading{shell_, web, r});
        return ok(w.text());
    }
    if (op == "state") {
        // Everything the simulated desktop's page shows, read in one request.
        const Reading in{shell_, web, r};
        w.begin_object();
        for (const Part& part : kParts) {
            w.key(part.key);
            part.write(w, in);
        }
        w.end_object();
        return ok(w.text());
    }
    if (op == "close_program_window") {
        const auto handle = integer(r, "handle");
        if (!handle || !shell_.desktop().close_program_window(static_cast<platform::win::Hwnd>(*handle)))
            return failed("no other program's window has that handle");
        return ok("null");
    }
    if (op == "install_app") {
        const auto name = text(r, "name");
        if (!name || core::is_blank(*name)) return failed("an app needs a name");
        // Kept one name a line for the next start (see SimulatedMachine).
        if (core::has_control_character(*name)) return failed("an app's name is one line of text");
        platform::sim::SimShell shell(shell_.desktop());
        platform::sim::SimApp app = platform::sim::person_app(
            platform::to_utf16(core::trim_white_space(*name)), shell.apps().size() + 1);
        w.string(platform::from_utf16(app.apps_folder_id));
        shell.install_app(std::move(app));
        return ok(w.text());
    }
    if (op == "start_app") {
        const auto pid = platform::sim::SimShell(shell_.desktop())
                             .start_app(platform::to_utf16(text(r, "id").value_or("")));
        if (!pid) return failed("no installed app has that id");
        w.integer(*pid);
        return ok(w.text());
    }
    if (op == "request_close") return from(shell_.request_close(text(r, "label").value_or("")));
    if (op == "focus_other_program") {
        w.integer(shell_.focus_other_program(text(r, "title").value_or("")));
        return ok(w.text());
    }
    if (op == "click_window") return from(shell_.set_focus(text(r, "label").value_or("")));
    if (op == "focus_desktop") {
        shell_.focus_desktop();
        return ok("null");
    }
    if (op == "set_cursor") {
        shell_.set_cursor_position({static_cast<std::int32_t>(integer(r, "x").value_or(0)),
                                    static_cast<std::int32_t>(integer(r, "y").value_or(0))});
        return ok("null");
    }
    if (op == "press_shortcut")
        return ok(shell_.press_shortcut(text(r, "accelerator").value_or("")) ? "true" : "false");
    if (op == "take_shortcut_elsewhere") {
        shell_.take_shortcut_elsewhere(text(r, "accelerator").value_or(""));
        return ok("null");
    }
    if (op == "click_tray") {
        TrayIconEvent event;
        const auto button = text(r, "button").value_or("left");
        event.button = button == "right"    ? MouseButton::Right
                       : button == "middle" ? MouseButton::Middle
                                            : MouseButton::Left;
        event.state = text(r, "state").value_or("up") == "down" ? ButtonState::Down : ButtonState::Up;
        const auto kind = text(r, "kind").value_or("click");
        event.kind = kind == "double_click" ? TrayEventKind::DoubleClick
                     : kind == "enter"      ? TrayEventKind::Enter
                     : kind == "move"       ? TrayEventKind::Move
                     : kind == "leave"      ? TrayEventKind::Leave
                                            : TrayEventKind::Click;
        return from(shell_.click_tray(text(r, "id").value_or(""), event));
    }
    if (op == "choose_tray_item")
        return from(shell_.choose_tray_item(text(r, "id").value_or(""), text(r, "item").value_or("")));
    if (op == "answer_dialog") {
        shell_.answer_dialog(dialog_answer(r));
        return ok("null");
    }
    if (op == "answer_open_dialog") return ok(shell_.answer_open_dialog(dialog_answer(r)) ? "true" : "false");
    if (op == "dialogs") {
        w.begin_object().key("open").integer(shell_.open_dialog_count());
        w.key("opened").integer(shell_.dialog_history().size()).end_object();
        return ok(w.text());
    }
    if (op == "add_audio_output") {
        const auto id = text(r, "id");
        if (!id || id->empty()) return failed("an audio output needs an id");
        platform::sim::SimEndpoint endpoint;
        endpoint.id = platform::to_utf16(*id);
        endpoint.friendly_name = platform::to_utf16(text(r, "name").value_or(*id));
        if (const auto percent = integer(r, "percent")) {
            if (*percent < 0 || *percent > 100) return failed("percent is 0 to 100");
            endpoint.volume = static_cast<float>(*percent) / 100.0F;
        }
        platform::sim::SimAudio(shell_.desktop()).add_endpoint(std::move(endpoint));
        return ok("null");
    }
    if (op == "audio_output") {
        const auto endpoint = platform::sim::SimAudio(shell_.desktop())
                                  .endpoint(platform::to_utf16(text(r, "id").value_or("")));
        if (!endpoint) return ok("null");
        w.begin_object()
            .key("volume")
            .f64(endpoint->volume)
            .key("muted")
            .boolean(endpoint->muted)
            .end_object();
        return ok(w.text());
    }
    return failed("unknown operation " + op);
}

ShellResult<Value> control_request(const std::filesystem::path& socket_path, std::string_view request_json) {
    auto answer = local_request(socket_path, request_json);
    if (!answer) return std::unexpected(answer.error());
    auto value = json::parse_json_value(*answer);
    if (!value) return std::unexpected(ShellError{"the control channel's answer is not JSON: " + *answer});
    const Value* ok = value->find("ok");
    if (!ok || ok->kind() != Value::Kind::Bool)
        return std::unexpected(ShellError{"malformed answer: " + *answer});
    if (!ok->as_bool()) {
        const Value* error = value->find("error");
        return std::unexpected(
            ShellError{error && error->kind() == Value::Kind::String ? error->as_string() : *answer});
    }
    const Value* v = value->find("value");
    return v ? *v : Value{};
}

}  // namespace ostrel::desktop::shell
