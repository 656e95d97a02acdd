/*
 * Turns a model value into a stream of sink calls by overload resolution on its type. The put
 * overloads write one complete value, the fields overloads write only the keys inside an object
 * that is already open, and member joins the two by writing a key and then its value. Nested
 * values recurse through put, down to actions that hold flows that hold actions. The writer keeps
 * no state besides the sink and checks nothing, so the order of the calls is the order of the
 * output, and validation has to happen elsewhere.
 */
#pragma once
// The writers of the model's values, one per type, over any sink with the calls of json::JsonWriter.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "ostrel-core/model/skill.hpp"

namespace ostrel::core {

namespace detail {
// True when T is exactly one of the listed types; derived types and const variants do not count.
template <class T, class... U>
concept OneOf = (std::is_same_v<T, U> || ...);
}  // namespace detail

// Every value of the model, by its type. Records and unions are objects with their keys in declared
// order; a union's tag key comes first; a variant without fields writes its tag alone. Members of one
// class, so that each overload sees all the others whatever their order.
//
// The sink is a json::JsonWriter (the text in declared order, compact or pretty) or a
// json::ValueBuilder (the value tree, whose objects keep their keys in byte order):
//     json::ValueBuilder tree;
//     ModelWriter{tree}.put(action);
//     json::Value value = std::move(tree).take();
template <class Sink>
struct ModelWriter {
    // Not owned: the sink must outlive the writer, and the caller takes the finished result from
    // the sink.
    Sink& w;

    // Pass text as a std::string. A string literal given to put would choose the bool overload,
    // because pointer to bool is a standard conversion and ranks ahead of building a string.
    void put(const std::string& text) { w.string(text); }
    void put(bool value) { w.boolean(value); }
    void put(const Uuid& id) { w.uuid(id); }

    // Covers every integer width. A std::uint8_t percent of 40 is written as the number 40, not as
    // a character.
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) void put(T number) { w.integer(number); }

    // Enums are written by name, never by number, so an enum needs a name table before it can be a
    // field.
    template <class E>
    requires(std::is_enum_v<E>&& Named<E>) void put(E value) { w.string(name_of(value)); }

    template <class T>
    void put(const std::vector<T>& list) {
        // An empty list still gives an array with nothing in it, and the elements keep their
        // order.
        w.begin_array();
        for (const T& element : list) put(element);
        w.end_array();
    }

    template <class T>
    void put(const std::optional<T>& value) {
        // An unset value becomes null, so member with an optional always writes the key. Where a
        // key must be left out instead, the caller tests the optional and passes the value it
        // holds.
        if (value)
            put(*value);
        else
            w.null();
    }

    template <class T>
    void member(std::string_view key, const T& value) {
        // Key and value must follow each other directly, or the sink would pair the key with the
        // wrong value.
        w.key(key);
        put(value);
    }

    // The fields of a record or a union's variant, without the braces.
    template <class T>
    requires std::is_empty_v<T>
    void fields(const T&) {}

    // The plain records: an object of their fields.
    template <class R>
    requires detail::OneOf<R, Skill, IconRef, AppRef, LocalPath, KeyChord, WindowPlacement, ToggleAudioDevice,
                           ProgramSchedule, SetDevice, OpenAppParams, OpenWebParams, OpenDocumentParams,
                           OpenFileOrFolderParams, OpenTabSetParams, OpenLinkParams, SendHotkeyParams,
                           ArrangeWindowParams, ArrangeWindowsParams, CopyTextParams, NotifyParams,
                           TypeTextParams, Flow, TargetSlot>
    void put(const R& value) {
        // A new record needs both its name in the list above and a fields overload; the braces
        // come only from here.
        w.begin_object();
        fields(value);
        w.end_object();
    }

    template <class V>
    void internally_tagged(const V& value) {
        // A running-app condition becomes {"kind":"app_running","app":{...}}, and a duplicate-tab
        // condition, having no fields, just {"kind":"current_tab_duplicate"}.
        w.begin_object();
        w.key(NameTable<V>::tag_key).string(name_of(value));
        // Calls fields and not put, so the variant's keys land beside the tag instead of in an
        // object of their own. For that reason no field of a variant may use the union's tag key
        // as its name.
        std::visit([&](const auto& variant) { fields(variant); }, value);
        w.end_object();
    }

    // Records and the variants with fields, in declared order.
    void fields(const AppRef& v) {
        member("binding_id", v.binding_id);
        member("display_name", v.display_name);
    }

    void fields(const LocalPath& v) {
        member("path", v.path);
        member("kind", v.kind);
    }

    void fields(const KeyChord& v) {
        member("modifiers", v.modifiers);
        member("key", v.key);
    }

    void fields(const WindowPlacement& v) {
        // The app is a nested object with its own two keys, since member passes it to put and not
        // to fields.
        member("app", v.app);
        member("monitor", v.monitor);
        member("x", v.x);
        member("y", v.y);
        member("width", v.width);
        member("height", v.height);
        member("maximized", v.maximized);
    }

    void fields(const ToggleAudioDevice& v) {
        member("direction", v.direction);
        member("a", v.a);
        member("b", v.b);
    }

    void fields(const ProgramSchedule& v) {
        member("app", v.app);
        member("start_at", v.start_at);  // null when unset, never left out
        member("close_at", v.close_at);
    }

    void fields(const document_source::Fixed& v) { member("path", v.path); }
    void fields(const link_source::Fixed& v) { member("url", v.url); }
    void fields(const text_source::Fixed& v) { member("text", v.text); }

    void fields(const device_setting::Volume& v) { member("device_id", v.device_id); }
    void fields(const device_setting::OutputMute& v) { member("device_id", v.device_id); }
    void fields(const device_setting::MicrophoneMute& v) { member("device_id", v.device_id); }
    void fields(const device_setting::Brightness& v) { member("device_id", v.device_id); }
    void fields(const device_command::OpenSettings& v) { member("destination", v.destination); }

    void fields(const windows_utility::CurrentWindow& v) { member("preset", v.preset); }
    void fields(const windows_utility::Wallpaper& v) { member("path", v.path); }
    void fields(const windows_utility::ShutdownTimer& v) { member("minutes", v.minutes); }

    void fields(const study_command::Start& v) {
        member("minutes", v.minutes);
        member("keep_screen_on", v.keep_screen_on);
    }

    void fields(const file_operation::Copy& v) {
        member("source", v.source);
        member("into_folder", v.into_folder);
    }
    void fields(const file_operation::Move& v) {
        member("source", v.source);
        member("into_folder", v.into_folder);
    }
    void fields(const file_operation::Rename& v) {
        member("source", v.source);
        member("new_name", v.new_name);
    }

    void fields(const browser_command::EachTab& v) {
        member("operation", v.operation);
        member("duplicates_only", v.duplicates_only);
    }
    void fields(const browser_command::RestoreStash& v) {
        member("id", v.id);
        // Written in the order the command holds them, without sorting or removing repeats.
        member("indices", v.indices);
    }
    void fields(const browser_command::CopyLinks& v) {
        member("scope", v.scope);
        member("format", v.format);
    }

    void fields(const capture_output::Folder& v) { member("path", v.path); }
    void fields(const capture_command::ActiveWindow& v) { member("output", v.output); }
    void fields(const capture_command::FullScreen& v) { member("output", v.output); }

    void fields(const target_value::App& v) { member("app", v.app); }
    void fields(const target_value::Files& v) { member("paths", v.paths); }
    void fields(const target_value::Device& v) { member("id", v.id); }

    void fields(const condition::AppAvailable& v) { member("app", v.app); }
    void fields(const condition::AppRunning& v) { member("app", v.app); }
    void fields(const condition::DeviceConnected& v) { member("id", v.id); }
    void fields(const condition::InputProvided& v) { member("slot", v.slot); }

    void fields(const batch_file_operation::Copy& v) { member("folder", v.folder); }
    void fields(const batch_file_operation::Move& v) { member("folder", v.folder); }
    void fields(const batch_file_operation::Rename& v) {
        member("prefix", v.prefix);
        member("suffix", v.suffix);
        member("start", v.start);
    }

    void fields(const target_device_operation::Volume& v) { member("percent", v.percent); }
    void fields(const target_device_operation::OutputMute& v) { member("muted", v.muted); }
    void fields(const target_device_operation::MicrophoneMute& v) { member("muted", v.muted); }
    void fields(const target_device_operation::Brightness& v) { member("percent", v.percent); }

    // The internally tagged unions.
    template <class V>
    requires requires { NameTable<V>::tag_key; }
    // Action and DeviceValue have a tag key too and also match here. Their own overloads win
    // because a non-template function is preferred over a template that fits equally well; making
    // those two templates would lose that.
    void put(const V& v) { internally_tagged(v); }

    // The two adjacently tagged unions: tag, then content.
    void put(const Action& action) {
        // The content gets a key of its own, so parameter names cannot clash with the tag.
        w.begin_object();
        w.key(NameTable<Action>::tag_key).string(name_of(action));
        w.key(kActionContentKey);
        // Every action variant keeps its content in `params`, and the type of that member picks
        // the overload. For a compose action it is a Flow, which leads back here for each action
        // its steps hold.
        std::visit([&](const auto& kind) { put(kind.params); }, action);
        w.end_object();
    }

    void put(const DeviceValue& value) {
        // A percent of 40 becomes {"kind":"percent","value":40}. The content is a bare number,
        // bool or array of strings, with no keys that could stand beside the tag, hence the
        // separate content key.
        w.begin_object();
        w.key(NameTable<DeviceValue>::tag_key).string(name_of(value));
        w.key(kDeviceValueContentKey);
        std::visit([&](const auto& content) { put(content.value); }, value);
        w.end_object();
    }

    void fields(const SetDevice& v) {
        // Both members are tagged objects, so the outer "value" holds an object with a "value" of
        // its own. A volume setting with a toggle would be written just the same, as the pairing
        // is not checked here.
        member("setting", v.setting);
        member("value", v.value);
    }

    // The parameter records of the actions.
    void fields(const OpenAppParams& v) { member("app", v.app); }
    void fields(const OpenWebParams& v) { member("url", v.url); }
    void fields(const OpenDocumentParams& v) { member("source", v.source); }
    void fields(const OpenFileOrFolderParams& v) { member("target", v.target); }
    void fields(const OpenTabSetParams& v) {
        member("tab_set_id", v.tab_set_id);
        member("display_name", v.display_name);
    }
    void fields(const OpenLinkParams& v) { member("source", v.source); }
    void fields(const SendHotkeyParams& v) { member("chord", v.chord); }
    void fields(const ArrangeWindowParams& v) {
        member("target", v.target);
        member("preset", v.preset);
        // Passing the optional itself to member would write null instead of leaving the key out.
        if (v.monitor) member("monitor", *v.monitor);  // left out when not chosen
    }
    void fields(const ArrangeWindowsParams& v) { member("windows", v.windows); }
    void fields(const CopyTextParams& v) { member("text", v.text); }
    void fields(const NotifyParams& v) {
        member("title", v.title);
        member("message", v.message);
    }
    // A fixed text is always written in the short form; only the run's input takes the source form.
    void fields(const TypeTextParams& v) {
        // Fixed text "hi" gives {"text":"hi"} with no source object around it, so the key alone
        // tells a reader which of the two forms it has.
        if (const auto* fixed = std::get_if<text_source::Fixed>(&v.source))
            member("text", fixed->text);
        else
            member("source", v.source);
    }

    // Flows.
    void fields(const TargetSlot& v) {
        member("id", v.id);
        member("name", v.name);
        member("kind", v.kind);
        member("fixed", v.fixed);  // null when unset
    }

    void fields(const flow_step::EachTab& v) {
        member("operation", v.operation);
        member("duplicates_only", v.duplicates_only);
    }
    void fields(const flow_step::Action& v) {
        // The action is written with its own tag and content as a nested object, apart from the
        // step's keys.
        member("action", v.action);
        member("on_error", v.on_error);  // written even when it is `stop`
    }
    void fields(const flow_step::Parallel& v) { member("actions", v.actions); }
    void fields(const flow_step::If& v) {
        member("condition", v.condition);
        // Each branch is a list of steps, so an `if` inside it comes back to this overload, to any
        // depth. An empty branch is still written, as an empty array.
        member("then_steps", v.then_steps);
        member("else_steps", v.else_steps);
    }
    void fields(const flow_step::TargetApp& v) {
        member("slot", v.slot);
        // Goes through the optional overload, unlike the monitor of ArrangeWindowParams, which is
        // dropped when unset.
        member("preset", v.preset);  // null when unset
    }
    void fields(const flow_step::TargetDevice& v) {
        member("slot", v.slot);
        member("operation", v.operation);
        member("on_error", v.on_error);
    }
    void fields(const flow_step::EachFile& v) {
        member("slot", v.slot);
        member("operation", v.operation);
        member("on_error", v.on_error);
    }
    // Only the id is written; the content of the called skill is not included.
    void fields(const flow_step::Call& v) { member("skill_id", v.skill_id); }
    void fields(const flow_step::Wait& v) { member("milliseconds", v.milliseconds); }
    void fields(const flow_step::Remember& v) {
        member("name", v.name);
        member("settings", v.settings);
    }
    void fields(const flow_step::Restore& v) { member("name", v.name); }

    void fields(const Flow& v) {
        // Targets come ahead of the steps that name them by slot id.
        member("targets", v.targets);  // written even when empty
        member("steps", v.steps);
    }

    void fields(const IconRef& v) {
        member("kind", v.kind);
        member("value", v.value);
    }

    void fields(const Skill& v) {
        // The version is written as the record holds it and does not influence which keys follow.
        // A kind set on a version 5 skill would be written all the same, so the caller has to keep
        // version and fields in agreement.
        member("schema_version", v.schema_version);
        member("id", v.id);
        member("name", v.name);
        member("icon", v.icon);
        member("actions", v.actions);  // written even when empty
        // A skill with neither a kind nor off actions ends after "actions" and has exactly five
        // keys.
        if (v.kind) member("kind", *v.kind);
        // Off actions have no unset state apart from the empty list, so a mode with an empty off
        // side is written without the key.
        if (!v.off_actions.empty()) member("off_actions", v.off_actions);
    }
};
// Spelled out for compilers without class template argument deduction for aggregates.
template <class Sink>
ModelWriter(Sink&) -> ModelWriter<Sink>;

}  // namespace ostrel::core
