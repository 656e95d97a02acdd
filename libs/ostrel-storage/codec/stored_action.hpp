#pragma once
// The stored form of an action: the row of `actions` or `mode_off_actions` that holds it (its kind's
// name and its parameters as JSON text), and the document form written inside an archived skill.
//
// Row form: the parameters become a value tree and are printed compact from it, so the members of
// every object, at every depth, come in ascending byte order of their names:
//     notify  {"message":"Stand up","title":"Break"}
// Reading a row buffers the text in the value tree's order (keys ascending, of a repeated key the last),
// looks the kind up by its name and reads the parameters from that buffered value, with everything that
// road accepts (a tag given as its index, {"name": {}} for a plain name): what reading
// {"params": tree, "type": kind} gives, without building the tree.
// Document form: written member by member in declaration order, the kind first:
//     {"type":"notify","params":{"title":"Break","message":"Stand up"}}
#include <string>
#include <string_view>

#include "ostrel-core/json/buffered.hpp"
#include "ostrel-core/json/error.hpp"
#include "ostrel-core/json/value.hpp"
#include "ostrel-core/json/writer.hpp"
#include "ostrel-core/model/action.hpp"
#include "ostrel-storage/error.hpp"

namespace ostrel::storage {

struct ActionRow {
    std::string action_type;  // the kind's name
    std::string params_json;  // the row-form text of the parameters
    friend bool operator==(const ActionRow&, const ActionRow&) = default;
};

// Writing fails for no action the model can hold.
ActionRow encode_action_row(const core::Action& action);
// Any text that does not parse, or does not read back as an action of that kind, is Corrupt carrying
// the JSON error (nesting is limited to 127 levels: "recursion limit exceeded").
[[nodiscard]] StorageResult<core::Action> decode_action_row(std::string_view action_type,
                                                            std::string_view params_json);

// {"params": …, "type": …} as a value tree.
core::json::Value action_to_json_value(const core::Action& action);
// An action from a value tree: {type, params} in any order, or [type, params].
[[nodiscard]] core::json::JsonResult<core::Action> read_action_from_json_value(core::json::Value&& value);
// The parameters of `kind`, held as a buffered value before the kind was known.
[[nodiscard]] core::json::JsonResult<core::Action> read_action_params(core::ActionKind kind,
                                                                      core::json::BufferedValue&& params);

// The document form, appended to a text or written into a writer already at work on a document.
void write_action_compact_json(const core::Action& action, std::string& out);
void write_action_compact_json(const core::Action& action, core::json::JsonWriter& writer);

// The parameters of `apply_environment` and `compose`.
core::json::Value flow_to_json_value(const core::Flow& flow);
void write_flow_compact_json(const core::Flow& flow, core::json::JsonWriter& writer);
[[nodiscard]] core::json::JsonResult<core::Flow> read_flow_from_value(core::json::Value&& value);

}  // namespace ostrel::storage
