/*
 * Turns a browser command into a JSON object and back. The "command" member names the variant
 * alternative, and the reader maps that name to the variant index that picks its branch. Three
 * alternatives carry further members; the rest consist of the name alone. Member names and counts
 * are spelled out on both sides, so the writer and the reader must change together.
 */
#include "bridge/browser_command_json.hpp"

#include "ostrel-core/json/value.hpp"

namespace ostrel::bridge {

namespace bc = core::browser_command;
using namespace core::json;

void write_browser_command_compact(const core::BrowserCommand& command, JsonWriter& w) {
    w.begin_object();
    w.key("command").string(core::name_of(command));
    if (auto* each = std::get_if<bc::EachTab>(&command)) {
        w.key("operation").string(core::name_of(each->operation));
        w.key("duplicates_only").boolean(each->duplicates_only);
    } else if (auto* restore = std::get_if<bc::RestoreStash>(&command)) {
        w.key("id").string(restore->id);
        w.key("indices").begin_array();
        for (auto i : restore->indices) w.integer(i);
        w.end_array();
    } else if (auto* copy = std::get_if<bc::CopyLinks>(&command)) {
        w.key("scope").string(core::name_of(copy->scope));
        w.key("format").string(core::name_of(copy->format));
    }
    w.end_object();
}

JsonResult<core::BrowserCommand> read_browser_command_json(std::string_view text) {
    auto value = parse_json_value(text);
    if (!value) return std::unexpected(value.error());
    auto bad = [] { return std::unexpected(JsonReadError{"bad command"}); };
    if (value->kind() != Value::Kind::Object) return bad();
    const Value* tag = value->find("command");
    if (!tag || tag->kind() != Value::Kind::String) return bad();
    auto index = core::index_of_name<core::BrowserCommand>(tag->as_string());
    if (!index) return bad();
    // Gives null both for an absent member and for one that is not a string. The pointer refers
    // into the parsed value, so it is good only while that value lives.
    auto str = [&](const char* k) -> const std::string* {
        const Value* v = value->find(k);
        return v && v->kind() == Value::Kind::String ? &v->as_string() : nullptr;
    };
    // The count includes "command" itself: an EachTab object has command, operation and
    // duplicates_only, hence 3. Comparing it exactly refuses objects with extra members.
    const std::size_t members = value->as_object().size();
    switch (*index) {
        // The case labels are positions in the BrowserCommand variant. Reordering its alternatives
        // would pair a name with the wrong branch, so 0, 4 and 12 must follow any such change.
        case 0: {
            auto* op = str("operation");
            const Value* d = value->find("duplicates_only");
            if (!op || !d || d->kind() != Value::Kind::Bool || members != 3) return bad();
            auto o = core::enum_from_name<core::TabOperation>(*op);
            if (!o) return bad();
            return core::BrowserCommand(bc::EachTab{*o, d->as_bool()});
        }
        case 4: {
            auto* id = str("id");
            const Value* ix = value->find("indices");
            if (!id || !ix || ix->kind() != Value::Kind::Array || members != 3) return bad();
            bc::RestoreStash r{*id, {}};
            for (const auto& e : ix->as_array()) {
                if (e.kind() != Value::Kind::Number || e.as_number().kind() != Number::Kind::Unsigned) return bad();
                r.indices.push_back(e.as_number().as_unsigned());
            }
            // The selection check takes the whole command and hands it back when it passes. Its
            // own message replaces the general "bad command", so the caller learns what was wrong
            // with the indices.
            auto checked = core::check_stash_selection(core::BrowserCommand(std::move(r)));
            if (!checked) return std::unexpected(JsonReadError{std::string(core::stash_selection_message(checked.error()))});
            return std::move(*checked);
        }
        case 12: {
            auto* s = str("scope");
            auto* f = str("format");
            if (!s || !f || members != 3) return bad();
            auto sc = core::enum_from_name<core::CopyLinkScope>(*s);
            auto fo = core::enum_from_name<core::CopyLinkFormat>(*f);
            if (!sc || !fo) return bad();
            return core::BrowserCommand(bc::CopyLinks{*sc, *fo});
        }
        default: {
            if (members != 1) return bad();
            core::BrowserCommand out;
            // The index is known only at run time, while in_place_index needs a constant, so the
            // fold tries every position and assigns at the matching one. For index 7 only I = 7
            // builds a value. Every alternative has to be default-constructible for this to
            // compile, even those with their own case.
            [&]<std::size_t... I>(std::index_sequence<I...>) {
                ((I == *index ? (void)(out = core::BrowserCommand(std::in_place_index<I>)) : void()), ...);
            }(std::make_index_sequence<std::variant_size_v<core::BrowserCommand>>{});
            return out;
        }
    }
}

}  // namespace ostrel::bridge
