/*
 * Answers the shell's plugin commands from a constant table that pairs each name with a field
 * table and a handler. A caller finds a row through find_plugin_command and calls its run, which
 * reads the JSON arguments into the row's record and passes that to the handler with the
 * PluginContext. Handlers that return a PluginAnswer have the reply settled for them, while the
 * two dialog handlers carry the reply into a callback and settle it there. Window handlers resolve
 * their label through WindowQuery and read the shell's window registry, and the written helpers
 * turn the results into JSON text.
 */
#include "shell/plugin_commands.hpp"

#include <algorithm>
#include <vector>

#include "config/app_config.hpp"
#include "ostrel-core/json/writer.hpp"
#include "ostrel-core/support/try.hpp"
#include "shell/shell.hpp"

namespace ostrel::desktop::shell {

namespace {

// ---- The argument records ----

struct NoFields {};
// Commands without arguments still need a table, because plugin takes one as a reference template
// argument. For the same reason each table here is a namespace constant: a local object could not
// be named in a row.
constexpr auto kNoFields = call_fields<NoFields>();

// Window queries name their window with `label`; the calling window by default.
struct WindowQuery {
    // Stays empty when the page gives no label, which is how of knows to fall back to the caller.
    std::optional<std::string> label;
    // Returns a reference into this record or into the context, so both must outlive its use. With
    // the calling window "main", a label "settings" gives "settings" and no label gives "main".
    const std::string& of(const PluginContext& context) const { return label ? *label : context.window; }
};
constexpr auto kWindowQuery =
    call_fields<WindowQuery>(call_field<&WindowQuery::label, OrNone<json::StringCodec>>("label"));

// An event's window: its label, or an object holding it as `label`.
struct WindowTarget {
    using value_type = std::string;
    // Both "main" and {"label": "main"} give main. An object without a label fails with a type
    // error that asks for one, and a value of another kind than object goes to StringCodec as it
    // is.
    static json::JsonResult<std::string> from_value(json::Value&& value) {
        if (value.kind() == json::Value::Kind::Object) {
            json::Value* label = value.find("label");
            if (!label) return json::fail(json::invalid_type(value.unexpected(), "a label"));
            return json::StringCodec::from_value(std::move(*label));
        }
        return json::StringCodec::from_value(std::move(value));
    }
};

// One record serves both emit and emit_to. Its fields are optional so that the handlers can tell
// what was left out and refuse with their own text; emit never looks at target.
struct EmitArgs {
    std::optional<std::string> event;
    std::optional<json::Value> payload;
    std::optional<std::string> target;
};
constexpr auto kEmitArgs =
    call_fields<EmitArgs>(call_field<&EmitArgs::event, OrNone<json::StringCodec>>("event"),
                          call_field<&EmitArgs::payload, OrNone<AnyValue>>("payload"),
                          call_field<&EmitArgs::target, OrNone<WindowTarget>>("target"));

// Has to come before Filters, which names this table as a template argument and is in turn used by
// both dialog option tables.
constexpr auto kFileFilter = call_fields<FileFilter>(
    call_field<&FileFilter::name, OrDefault<json::StringCodec>>("name"),
    call_field<&FileFilter::extensions, OrDefault<EachOf<json::StringCodec>>>("extensions"));
using Filters = OrDefault<EachOf<Fields<kFileFilter>>>;

// The keys are what pages send, so defaultPath keeps its camel case while the member is
// default_path. Only that field is an optional, which lets the dialog tell no path from a given
// one.
constexpr auto kOpenDialogOptions = call_fields<OpenDialogOptions>(
    call_field<&OpenDialogOptions::title, OrDefault<json::StringCodec>>("title"),
    call_field<&OpenDialogOptions::directory, OrDefault<json::BoolCodec>>("directory"),
    call_field<&OpenDialogOptions::multiple, OrDefault<json::BoolCodec>>("multiple"),
    call_field<&OpenDialogOptions::filters, Filters>("filters"),
    call_field<&OpenDialogOptions::default_path, OrNone<json::StringCodec>>("defaultPath"));
constexpr auto kSaveDialogOptions = call_fields<SaveDialogOptions>(
    call_field<&SaveDialogOptions::title, OrDefault<json::StringCodec>>("title"),
    call_field<&SaveDialogOptions::filters, Filters>("filters"),
    call_field<&SaveDialogOptions::default_path, OrNone<json::StringCodec>>("defaultPath"));

// Pages nest the settings one level down, as in {"options": {"title": "Open", "multiple": true}},
// so this outer record exists only to step through the options key.
struct OpenDialogArgs {
    OpenDialogOptions options;
};
constexpr auto kOpenDialogArgs =
    call_fields<OpenDialogArgs>(call_field<&OpenDialogArgs::options, Fields<kOpenDialogOptions>>("options"));
struct SaveDialogArgs {
    SaveDialogOptions options;
};
constexpr auto kSaveDialogArgs =
    call_fields<SaveDialogArgs>(call_field<&SaveDialogArgs::options, Fields<kSaveDialogOptions>>("options"));

// ---- The answers' JSON ----

void write_size(json::JsonWriter& w, PhysicalSize s) {
    w.begin_object().key("width").integer(s.width).key("height").integer(s.height).end_object();
}
void write_position(json::JsonWriter& w, PhysicalPosition p) {
    w.begin_object().key("x").integer(p.x).key("y").integer(p.y).end_object();
}
// An empty optional becomes JSON null, so a window or desktop without a monitor to report still
// gets a valid answer and not a refusal.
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
    // workArea repeats the position and size shape of the monitor itself, taken from work_area in
    // place of bounds.
    w.key("workArea").begin_object().key("position");
    write_position(w, {m->work_area.left, m->work_area.top});
    w.key("size");
    write_size(w, {m->work_area.width, m->work_area.height});
    // Closes workArea first, so that scaleFactor lands beside it in the monitor's object and not
    // inside it.
    w.end_object();
    w.key("scaleFactor").f64(m->scale_factor);
    w.end_object();
}
void write_bool(json::JsonWriter& w, bool v) { w.boolean(v); }
void write_f64(json::JsonWriter& w, double v) { w.f64(v); }

template <class T, class Write>
PluginAnswer written(const T& value, Write write) {
    // Each answer gets a fresh writer, whose text is moved out at the end, so write must leave
    // exactly one complete JSON value in it.
    json::JsonWriter w;
    write(w, value);
    return std::move(w).take();
}

// A window operation's result written, or its failure's text.
template <class T, class Write>
PluginAnswer written(const ShellResult<T>& result, Write write) {
    // This overload is the more specialised one, so a ShellResult comes here and not to the
    // overload above. A failure returns at this line with its message; a success goes on as a
    // plain value to the first overload.
    OSTREL_TRY_MAP(value, &ShellError::message, result);
    return written(value, write);
}

// Turns the registry's empty optional into the no_window error for the label asked for, so the
// handlers built on it refuse an unknown window with the same text.
ShellResult<WindowSnapshot> state_of(const WindowQuery& query, PluginContext& context) {
    const std::string& label = query.of(context);
    auto state = context.shell.windows().window_state(label);
    if (!state) return std::unexpected(no_window(label));
    return std::move(*state);
}

// ---- The event plugin ----

PluginAnswer listen(const NoFields&, PluginContext& context) {
    // fetch_add returns the value before the increment, so a counter at 7 answers 7 and leaves 8
    // for the next call. The increment is atomic, so two calls can't get the same id. Nothing is
    // recorded here beyond the count.
    return std::to_string(context.listener_ids.fetch_add(1));
}

// listen stores no entry for its id, so there is nothing to remove: the arguments are not looked
// at, and an id that was never given out is answered the same way.
PluginAnswer unlisten(const NoFields&, PluginContext&) { return "null"; }

// The event name is the one thing required. The result of emit_all is dropped, so the page gets
// null however the sending went.
PluginAnswer emit(const EmitArgs& args, PluginContext& context) {
    if (!args.event) return std::unexpected("an event needs its name");
    // The payload is sent on as JSON text. A payload that was left out becomes the text null, so
    // receivers get a valid JSON value either way.
    const std::string payload = args.payload ? json::to_compact_json(*args.payload) : "null";
    (void)context.shell.emit_all(*args.event, payload);
    return "null";
}

// Checks the name before the target, so a call lacking both is refused for its name. As in emit,
// the outcome of the sending itself is not reported to the page.
PluginAnswer emit_to(const EmitArgs& args, PluginContext& context) {
    if (!args.event) return std::unexpected("an event needs its name");
    const std::string payload = args.payload ? json::to_compact_json(*args.payload) : "null";
    if (!args.target) return std::unexpected("an event sent to one window needs its label");
    (void)context.shell.emit_to(*args.target, *args.event, payload);
    return "null";
}

// ---- The window plugin ----

template <ShellResult<bool> (WindowRegistry::*Query)(std::string_view) const>
PluginAnswer window_query(const WindowQuery& query, PluginContext& context) {
    // The registry method is a template argument, so each row gets its own plain function, which
    // the table can hold as a constant. A failure from the registry becomes the refusal's text.
    return written((context.shell.windows().*Query)(query.of(context)), write_bool);
}

// A flag of the window's settings or state; the window must exist.
template <bool (*Flag)(const WindowSnapshot&)>
PluginAnswer window_flag(const WindowQuery& query, PluginContext& context) {
    // The snapshot is fetched even for flags that ignore it, so an unknown label is refused and
    // not answered with false or true.
    OSTREL_TRY_MAP(state, &ShellError::message, state_of(query, context));
    return Flag(state) ? "true" : "false";
}
// Backs is_maximized and is_fullscreen, which answer false for every window that exists.
bool never(const WindowSnapshot&) { return false; }
// Backs is_enabled, which answers true for every window that exists.
bool always(const WindowSnapshot&) { return true; }
bool decorated(const WindowSnapshot& w) { return w.settings.decorated; }
bool resizable(const WindowSnapshot& w) { return w.settings.resizable; }
bool maximizable(const WindowSnapshot& w) { return w.settings.maximizable; }
bool minimizable(const WindowSnapshot& w) { return w.settings.minimizable; }
bool closable(const WindowSnapshot& w) { return w.settings.closable; }
bool always_on_top(const WindowSnapshot& w) { return w.always_on_top; }

PluginAnswer scale_factor(const WindowQuery& query, PluginContext& context) {
    return written(context.shell.windows().scale_factor(query.of(context)), write_f64);
}

PluginAnswer inner_size(const WindowQuery& query, PluginContext& context) {
    return written(context.shell.windows().inner_size(query.of(context)), write_size);
}

PluginAnswer outer_size(const WindowQuery& query, PluginContext& context) {
    return written(context.shell.windows().outer_size(query.of(context)), write_size);
}

// Reads the position from the snapshot, where scale_factor and the two sizes ask the registry
// directly and pass its own error on.
PluginAnswer outer_position(const WindowQuery& query, PluginContext& context) {
    OSTREL_TRY_MAP(state, &ShellError::message, state_of(query, context));
    return written(state.position, write_position);
}

PluginAnswer inner_position(const WindowQuery& query, PluginContext& context) {
    OSTREL_TRY_MAP(state, &ShellError::message, state_of(query, context));
    // The page starts inside the frame: half the side borders in, below the title bar.
    const auto side = (state.outer.width - state.inner.width) / 2;
    // Takes the bottom border to be as thick as a side one, so what is left of the height
    // difference lies above the page. With the window at (200, 100), outer 816 × 639 and inner 800
    // × 600, side is 8, the top part is 639 − 600 − 8 = 31, and the page starts at (208, 131).
    const PhysicalPosition p{
        state.position.x + static_cast<std::int32_t>(side),
        state.position.y + static_cast<std::int32_t>(state.outer.height - state.inner.height - side)};
    return written(p, write_position);
}

PluginAnswer title(const WindowQuery& query, PluginContext& context) {
    OSTREL_TRY_MAP(state, &ShellError::message, state_of(query, context));
    return written(state.settings.title, [](json::JsonWriter& w, const std::string& t) { w.string(t); });
}

// There are two answers only: any setting other than Theme::Dark reads as "light".
PluginAnswer theme(const WindowQuery& query, PluginContext& context) {
    OSTREL_TRY_MAP(state, &ShellError::message, state_of(query, context));
    return written(state.settings.theme == Theme::Dark ? "dark" : "light",
                   [](json::JsonWriter& w, std::string_view t) { w.string(t); });
}

PluginAnswer current_monitor(const WindowQuery& query, PluginContext& context) {
    return written(context.shell.windows().current_monitor(query.of(context)), write_monitor);
}

PluginAnswer primary_monitor(const NoFields&, PluginContext& context) {
    return written(context.shell.windows().primary_monitor(), write_monitor);
}

// Builds its array directly, since written handles one value with one writer function. With no
// monitors the answer is [], not null.
PluginAnswer available_monitors(const NoFields&, PluginContext& context) {
    json::JsonWriter w;
    w.begin_array();
    for (const auto& m : context.shell.windows().available_monitors()) write_monitor(w, m);
    w.end_array();
    return std::move(w).take();
}

PluginAnswer cursor_position(const NoFields&, PluginContext& context) {
    return written(context.shell.windows().cursor_position(), write_position);
}

// Answers with the bare labels, as in ["main","settings"], and not with objects.
PluginAnswer all_windows(const NoFields&, PluginContext& context) {
    json::JsonWriter w;
    w.begin_array();
    for (const auto& label : context.shell.windows().window_labels()) w.string(label);
    w.end_array();
    return std::move(w).take();
}

// ---- The app plugin ----

PluginAnswer app_name(const NoFields&, PluginContext&) {
    return "\"" + std::string(config::kProductName) + "\"";
}
PluginAnswer app_version(const NoFields&, PluginContext&) {
    return "\"" + std::string(config::kVersion) + "\"";
}
// The identifier comes from the running shell's context and not from a constant, so it goes
// through the writer, which does the escaping.
PluginAnswer app_identifier(const NoFields&, PluginContext& context) {
    return written(context.shell.context().identifier,
                   [](json::JsonWriter& w, std::string_view t) { w.string(t); });
}
PluginAnswer supports_multiple_windows(const NoFields&, PluginContext&) { return "true"; }
PluginAnswer bundle_type(const NoFields&, PluginContext&) { return "null"; }

// ---- The dialog plugin: answered once the person has ----

void open_dialog(const OpenDialogArgs& args, PluginContext& context, CommandReply reply) {
    // Copied out because args belongs to run_plugin and is gone once that returns, while the
    // callback may run later.
    const bool multiple = args.options.multiple;
    context.shell.dialogs().open_dialog(
        args.options,
        [reply = std::move(reply), multiple](std::optional<std::vector<std::string>> paths) mutable {
            // The shape follows what was asked for, not how many paths came back. One chosen file
            // a.txt gives "a.txt" without multiple and ["a.txt"] with it; a cancelled dialog or an
            // empty list gives null in both cases.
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

// Settles its reply from the callback as open_dialog does, but there is at most one path, so the
// answer is a string, or null when none was chosen.
void save_dialog(const SaveDialogArgs& args, PluginContext& context, CommandReply reply) {
    context.shell.dialogs().save_dialog(args.options,
                                        [reply = std::move(reply)](std::optional<std::string> path) mutable {
                                            json::JsonWriter w;
                                            if (path)
                                                w.string(*path);
                                            else
                                                w.null();
                                            reply.resolve_json(std::move(w).take());
                                        });
}

// Names are matched whole and stand without the "plugin:" prefix. The order of rows matters only
// for a repeated name, where the first one would be found. Two names may share a handler, as
// app|version and app|shell_version do.
constexpr PluginRow kPluginRows[] = {
    plugin<kNoFields, &listen>("event|listen"),
    plugin<kNoFields, &unlisten>("event|unlisten"),
    plugin<kEmitArgs, &emit>("event|emit"),
    plugin<kEmitArgs, &emit_to>("event|emit_to"),

    plugin<kWindowQuery, &window_query<&WindowRegistry::is_visible>>("window|is_visible"),
    plugin<kWindowQuery, &window_query<&WindowRegistry::is_focused>>("window|is_focused"),
    plugin<kWindowQuery, &window_query<&WindowRegistry::is_minimized>>("window|is_minimized"),
    plugin<kWindowQuery, &window_flag<&never>>("window|is_maximized"),
    plugin<kWindowQuery, &window_flag<&never>>("window|is_fullscreen"),
    plugin<kWindowQuery, &window_flag<&always>>("window|is_enabled"),
    plugin<kWindowQuery, &window_flag<&decorated>>("window|is_decorated"),
    plugin<kWindowQuery, &window_flag<&resizable>>("window|is_resizable"),
    plugin<kWindowQuery, &window_flag<&maximizable>>("window|is_maximizable"),
    plugin<kWindowQuery, &window_flag<&minimizable>>("window|is_minimizable"),
    plugin<kWindowQuery, &window_flag<&closable>>("window|is_closable"),
    plugin<kWindowQuery, &window_flag<&always_on_top>>("window|is_always_on_top"),
    plugin<kWindowQuery, &scale_factor>("window|scale_factor"),
    plugin<kWindowQuery, &inner_size>("window|inner_size"),
    plugin<kWindowQuery, &outer_size>("window|outer_size"),
    plugin<kWindowQuery, &outer_position>("window|outer_position"),
    plugin<kWindowQuery, &inner_position>("window|inner_position"),
    plugin<kWindowQuery, &title>("window|title"),
    plugin<kWindowQuery, &theme>("window|theme"),
    plugin<kWindowQuery, &current_monitor>("window|current_monitor"),
    plugin<kNoFields, &primary_monitor>("window|primary_monitor"),
    plugin<kNoFields, &available_monitors>("window|available_monitors"),
    plugin<kNoFields, &cursor_position>("window|cursor_position"),
    plugin<kNoFields, &all_windows>("window|get_all_windows"),

    plugin<kNoFields, &app_name>("app|name"),
    plugin<kNoFields, &app_version>("app|version"),
    plugin<kNoFields, &app_version>("app|shell_version"),
    plugin<kNoFields, &app_identifier>("app|identifier"),
    plugin<kNoFields, &supports_multiple_windows>("app|supports_multiple_windows"),
    plugin<kNoFields, &bundle_type>("app|bundle_type"),

    plugin<kOpenDialogArgs, &open_dialog>("dialog|open"),
    plugin<kSaveDialogArgs, &save_dialog>("dialog|save"),
};

}  // namespace

// The span views a constant array with static storage, so it stays valid for the whole run.
std::span<const PluginRow> plugin_commands() { return kPluginRows; }

// Compares name with each row in turn, case included. The pointer leads into the static table, so
// callers may keep it and must not free it; a null result has to be checked before run is called.
const PluginRow* find_plugin_command(std::string_view name) {
    const auto row = std::ranges::find(kPluginRows, name, &PluginRow::name);
    return row == std::end(kPluginRows) ? nullptr : row;
}

}  // namespace ostrel::desktop::shell
