// The shell's own plugin commands, answered on the main thread once the window's permission check has
// passed. The pages call the event plugin's listen and unlisten, the window plugin's is_visible and the
// dialog plugin's open; the other granted queries answer from the same desktop model.
#include <boost/asio/post.hpp>
#include <utility>

#include "config/app_config.hpp"
#include "ostrel-core/json/value.hpp"
#include "ostrel-core/json/writer.hpp"
#include "shell/shell_core.hpp"

namespace ostrel::desktop::shell {

namespace json = core::json;

namespace {

// Drops the prefix by length without comparing it, so the caller must already know that the name
// starts with it. A shorter name makes substr throw. The result views the caller's string and must
// not outlive it.
std::string_view plugin_part(std::string_view name) { return name.substr(config::kPluginPrefix.size()); }

// Checks the kind first so that find is asked of objects only. A missing key and a value that is
// no object both give null. The pointer leads into v, which must stay alive while it is used.
const json::Value* member(const json::Value& v, std::string_view key) {
    return v.kind() == json::Value::Kind::Object ? v.find(key) : nullptr;
}

// A missing key, a JSON null and a value of another kind all give nothing, so a mistyped text is
// treated as left out and the call goes on.
std::optional<std::string> text_member(const json::Value& v, std::string_view key) {
    const json::Value* m = member(v, key);
    if (!m || m->kind() != json::Value::Kind::String) return std::nullopt;
    return m->as_string();
}

// Only a JSON true counts: 1, "true" and a missing key all read as false.
bool bool_member(const json::Value& v, std::string_view key) {
    const json::Value* m = member(v, key);
    return m && m->kind() == json::Value::Kind::Bool && m->as_bool();
}

void write_size(json::JsonWriter& w, PhysicalSize s) {
    w.begin_object().key("width").integer(s.width).key("height").integer(s.height).end_object();
}
void write_position(json::JsonWriter& w, PhysicalPosition p) {
    w.begin_object().key("x").integer(p.x).key("y").integer(p.y).end_object();
}
// Takes an optional so that the single-monitor queries can answer null through the same function
// that writes each entry of the monitor list.
void write_monitor(json::JsonWriter& w, const std::optional<MonitorInfo>& m) {
    if (!m) {
        w.null();
        return;
    }
    w.begin_object();
    w.key("name").string(m->name);
    w.key("position");
    write_position(w, {m->bounds.left, m->bounds.top});
    w.key("size");
    write_size(w, {m->bounds.width, m->bounds.height});
    w.key("workArea").begin_object().key("position");
    write_position(w, {m->work_area.left, m->work_area.top});
    w.key("size");
    write_size(w, {m->work_area.width, m->work_area.height});
    w.end_object();
    w.key("scaleFactor").f64(m->scale_factor);
    w.end_object();
}

// Never fails: whatever doesn't fit is passed over. A missing or non-array filters gives an empty
// list, and {"name": "Images", "extensions": ["png", 3]} gives Images with png alone.
std::vector<FileFilter> read_filters(const json::Value& options) {
    std::vector<FileFilter> filters;
    const json::Value* list = member(options, "filters");
    if (!list || list->kind() != json::Value::Kind::Array) return filters;
    for (const auto& f : list->as_array()) {
        // An entry that is no object still adds a filter, with a blank name and no extensions, so
        // the list keeps the length the page sent.
        FileFilter filter{text_member(f, "name").value_or(""), {}};
        if (const json::Value* ext = member(f, "extensions"); ext && ext->kind() == json::Value::Kind::Array)
            for (const auto& e : ext->as_array())
                if (e.kind() == json::Value::Kind::String) filter.extensions.push_back(e.as_string());
        filters.push_back(std::move(filter));
    }
    return filters;
}

}  // namespace

// Compares the name with one command after another, and each branch settles call.reply and
// returns, or moves it into a dialog's callback. A new branch has to do the same: falling through
// would reach the refusal at the end and settle the reply twice.
void ShellCore::run_plugin(CommandCall& call) {
    auto parsed = call.parse_arguments();
    if (!parsed) return call.reply.reject_text(parsed.error().display());
    // Lives to the end of the method because the pointers that member returns for payload, target
    // and options lead into it.
    const json::Value args = std::move(*parsed);
    // A view into call.name, which therefore must not change while the comparisons below run.
    const std::string_view name = plugin_part(call.name);
    // Window queries name their window with `label`; the calling window by default.
    const std::string label = text_member(args, "label").value_or(call.window);
    // Shared by the branches and the answer helper. Its text is moved out when the reply is
    // settled, so one call can write only one answer.
    json::JsonWriter out;

    // For results that carry their own error: a failure rejects with its message before anything
    // is written, a success goes through write into out and is sent.
    auto answer = [&](auto&& result, auto&& write) {
        if (!result) return call.reply.reject_text(result.error().message);
        write(*result);
        call.reply.resolve_json(std::move(out).take());
    };
    // For flags read from the window's snapshot. The window is looked up before get runs, so an
    // unknown label is refused even where get returns a constant.
    auto flag = [&](auto&& get) {
        auto state = window_state(label);
        if (!state) return call.reply.reject_text(no_window(label).message);
        call.reply.resolve_json(get(*state) ? "true" : "false");
    };

    if (name == "event|listen") {
        std::uint64_t id;
        {
            // The lock covers just the read and increment, so two calls can't take the same id,
            // and it is released before the reply is settled.
            std::lock_guard lock(mutex_);
            id = next_listener_++;
        }
        return call.reply.resolve_json(std::to_string(id));
    }
    // listen keeps nothing but the counter, so there is no entry to drop, and the id sent is not
    // looked at.
    if (name == "event|unlisten") return call.reply.resolve_null();
    // The two share the name check and the payload, which becomes the text null when left out.
    // Whether the sending succeeded is not passed on: the page gets null.
    if (name == "event|emit" || name == "event|emit_to") {
        auto event = text_member(args, "event");
        if (!event) return call.reply.reject_text("an event needs its name");
        const json::Value* payload = member(args, "payload");
        const std::string payload_json = payload ? json::to_compact_json(*payload) : "null";
        if (name == "event|emit") {
            (void)emit_all(*event, payload_json);
        } else {
            // The window may be named as "main" or as {"label": "main"}. A number, or an object
            // without a text label, leaves to empty and ends in the same refusal as no target at
            // all.
            const json::Value* target = member(args, "target");
            std::optional<std::string> to;
            if (target && target->kind() == json::Value::Kind::String)
                to = target->as_string();
            else if (target)
                to = text_member(*target, "label");
            if (!to) return call.reply.reject_text("an event sent to one window needs its label");
            (void)emit_to(*to, *event, payload_json);
        }
        return call.reply.resolve_null();
    }

    if (name == "window|is_visible") return answer(is_visible(label), [&](bool v) { out.boolean(v); });
    if (name == "window|is_focused") return answer(is_focused(label), [&](bool v) { out.boolean(v); });
    if (name == "window|is_minimized") return answer(is_minimized(label), [&](bool v) { out.boolean(v); });
    // Constant answers, yet they go through flag so that the label is still checked.
    if (name == "window|is_maximized" || name == "window|is_fullscreen")
        return flag([](const WindowSnapshot&) { return false; });
    if (name == "window|is_enabled") return flag([](const WindowSnapshot&) { return true; });
    if (name == "window|is_decorated")
        return flag([](const WindowSnapshot& w) { return w.settings.decorated; });
    if (name == "window|is_resizable")
        return flag([](const WindowSnapshot& w) { return w.settings.resizable; });
    if (name == "window|is_maximizable")
        return flag([](const WindowSnapshot& w) { return w.settings.maximizable; });
    if (name == "window|is_minimizable")
        return flag([](const WindowSnapshot& w) { return w.settings.minimizable; });
    if (name == "window|is_closable")
        return flag([](const WindowSnapshot& w) { return w.settings.closable; });
    if (name == "window|is_always_on_top")
        return flag([](const WindowSnapshot& w) { return w.always_on_top; });
    if (name == "window|scale_factor") return answer(scale_factor(label), [&](double v) { out.f64(v); });
    if (name == "window|inner_size")
        return answer(inner_size(label), [&](PhysicalSize v) { write_size(out, v); });
    if (name == "window|outer_size")
        return answer(outer_size(label), [&](PhysicalSize v) { write_size(out, v); });
    // Both positions start from the same snapshot, and only the inner one is then moved by the
    // frame.
    if (name == "window|outer_position" || name == "window|inner_position") {
        auto state = window_state(label);
        if (!state) return call.reply.reject_text(no_window(label).message);
        PhysicalPosition p = state->position;
        if (name == "window|inner_position") {
            // The page starts inside the frame: half the side borders in, below the title bar.
            const auto side = (state->outer.width - state->inner.width) / 2;
            // The bottom border is taken to equal a side one. At (100, 50) with outer 1016 × 738
            // and inner 1000 × 700, side is 8 and the title bar part is 738 − 700 − 8 = 30, so the
            // page starts at (108, 80).
            p = {p.x + static_cast<std::int32_t>(side),
                 p.y + static_cast<std::int32_t>(state->outer.height - state->inner.height - side)};
        }
        write_position(out, p);
        return call.reply.resolve_json(std::move(out).take());
    }
    if (name == "window|title") {
        auto state = window_state(label);
        if (!state) return call.reply.reject_text(no_window(label).message);
        out.string(state->settings.title);
        return call.reply.resolve_json(std::move(out).take());
    }
    // Any theme other than Dark is reported as "light".
    if (name == "window|theme") {
        auto state = window_state(label);
        if (!state) return call.reply.reject_text(no_window(label).message);
        out.string(state->settings.theme == Theme::Dark ? "dark" : "light");
        return call.reply.resolve_json(std::move(out).take());
    }
    if (name == "window|current_monitor")
        return answer(current_monitor(label),
                      [&](const std::optional<MonitorInfo>& m) { write_monitor(out, m); });
    // Asks about the desktop and not a window, so label plays no part and there is no refusal;
    // without a primary monitor the answer is null.
    if (name == "window|primary_monitor") {
        write_monitor(out, primary_monitor());
        return call.reply.resolve_json(std::move(out).take());
    }
    // An empty list still gives [], because the array is opened and closed outside the loop.
    if (name == "window|available_monitors") {
        out.begin_array();
        for (const auto& m : available_monitors()) write_monitor(out, m);
        out.end_array();
        return call.reply.resolve_json(std::move(out).take());
    }
    if (name == "window|cursor_position") {
        write_position(out, cursor_position());
        return call.reply.resolve_json(std::move(out).take());
    }
    if (name == "window|get_all_windows") {
        out.begin_array();
        for (const auto& l : window_labels()) out.string(l);
        out.end_array();
        return call.reply.resolve_json(std::move(out).take());
    }

    // Quoted by hand without escaping, here and for the version below, so both constants must be
    // free of quotes, backslashes and control characters. The identifier, known only at run time,
    // goes through the writer.
    if (name == "app|name") return call.reply.resolve_json("\"" + std::string(config::kProductName) + "\"");
    if (name == "app|version" || name == "app|shell_version")
        return call.reply.resolve_json("\"" + std::string(config::kVersion) + "\"");
    if (name == "app|identifier") {
        out.string(context_.identifier);
        return call.reply.resolve_json(std::move(out).take());
    }
    if (name == "app|supports_multiple_windows") return call.reply.resolve_json("true");
    if (name == "app|bundle_type") return call.reply.resolve_null();

    if (name == "dialog|open" || name == "dialog|save") {
        const json::Value* options_value = member(args, "options");
        // Missing options read as an empty object, so the dialog opens with a blank title, no
        // filters and both switches off. The value is a copy, separate from args.
        const json::Value options = options_value ? *options_value : json::Value::empty_object();
        // The answer comes after this method may have returned, so the reply leaves call here and
        // each callback holds its own. call.reply must not be used past this line.
        auto reply = std::move(call.reply);
        if (name == "dialog|open") {
            OpenDialogOptions o{text_member(options, "title").value_or(""), bool_member(options, "directory"),
                                bool_member(options, "multiple"), read_filters(options),
                                text_member(options, "defaultPath")};
            // Saved before o is moved into the dialog, since the callback needs it to choose the
            // answer's shape.
            const bool multiple = o.multiple;
            return open_dialog(std::move(o),
                               [reply, multiple](std::optional<std::vector<std::string>> paths) mutable {
                                   // Cancelling and an empty list both give null. Otherwise
                                   // multiple decides: one path a.txt is sent as "a.txt" without
                                   // it and as ["a.txt"] with it.
                                   json::JsonWriter w;
                                   if (!paths || paths->empty())
                                       w.null();
                                   else if (!multiple)
                                       w.string(paths->front());
                                   else {
                                       w.begin_array();
                                       for (const auto& p : *paths) w.string(p);
                                       w.end_array();
                                   }
                                   reply.resolve_json(std::move(w).take());
                               });
        }
        SaveDialogOptions o{text_member(options, "title").value_or(""), read_filters(options),
                            text_member(options, "defaultPath")};
        // At most one path comes back, so the answer is a plain string, or null when the dialog
        // gave none.
        return save_dialog(std::move(o), [reply](std::optional<std::string> path) mutable {
            json::JsonWriter w;
            if (path)
                w.string(*path);
            else
                w.null();
            reply.resolve_json(std::move(w).take());
        });
    }

    // Reached only when no branch above matched. The text uses the full name with its prefix, as
    // the page sent it.
    call.reply.reject_text(call.name + " is not available in this shell");
}

}  // namespace ostrel::desktop::shell
