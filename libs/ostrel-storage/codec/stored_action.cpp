/*
 * Turns an action into the name and parameter text of its row and back, and into its document text
 * or a value tree. The same codecs serve both forms; the target decides the layout, since a
 * ValueBuilder makes a tree with sorted members while a JsonWriter keeps the order in which the
 * codec writes. Reading a row goes from text to buffered parameters, then to the kind, then to
 * that kind's reader. The remaining functions pass straight through to the codecs.
 */
#include "ostrel-storage/codec/stored_action.hpp"

#include <cstdint>
#include <utility>
#include <variant>

#include "ostrel-core/json/document.hpp"
#include "ostrel-core/json/names.hpp"
#include "ostrel-core/json/value_builder.hpp"
#include "ostrel-core/model_json/action.hpp"
#include "ostrel-core/model_json/browser_capture.hpp"
#include "ostrel-core/model_json/device_params.hpp"
#include "ostrel-core/model_json/flow.hpp"
#include "ostrel-core/model_json/open_params.hpp"
#include "ostrel-core/model_json/utility_params.hpp"
#include "ostrel-core/model_json/window_text_params.hpp"
#include "ostrel-core/support/try.hpp"

namespace ostrel::storage {

using core::json::BufferedValue;
using core::json::JsonCodec;
using core::json::JsonResult;
using core::json::Value;
using core::json::ValueBuilder;

ActionRow encode_action_row(const core::Action& action) {
    ValueBuilder params;
    // Only the parameters are written here; the kind goes into the row separately.
    // decltype(kind.params) names the member's declared type without the const of `kind`, so the
    // codec of the plain type is chosen.
    std::visit([&](const auto& kind) { JsonCodec<decltype(kind.params)>::write(params, kind.params); },
               static_cast<const core::Action::Variant&>(action));
    return ActionRow{std::string(core::name_of(action)),
                     core::json::to_compact_json(std::move(params).take())};
}

StorageResult<core::Action> decode_action_row(std::string_view action_type, std::string_view params_json) {
    // The parameters are buffered in the value tree's order, so they read as the tree would give them
    // (a repeated key: the last), then the kind is looked up and its reader takes them.
    OSTREL_TRY_MAP(params, StorageError::corrupt, core::json::buffer_json_text_in_key_order(params_json));
    // The index found is cast to ActionKind below, so the names must stand in the order of that
    // enumeration. Since the parameters are parsed first, a row with both a broken text and an
    // unknown kind reports the broken text.
    OSTREL_TRY_MAP(kind, StorageError::corrupt,
                   core::json::match_variant_name(action_type, core::kActionTypeNames));
    OSTREL_TRY_MAP(action, StorageError::corrupt,
                   read_action_params(static_cast<core::ActionKind>(kind), std::move(params)));
    return std::move(action);
}

Value action_to_json_value(const core::Action& action) { return core::json::to_json_value(action); }

JsonResult<core::Action> read_action_from_json_value(Value&& value) {
    return JsonCodec<core::Action>::from_value(std::move(value));
}

JsonResult<core::Action> read_action_params(core::ActionKind kind, BufferedValue&& params) {
    return core::json::read_action_content(kind, std::move(params));
}

void write_action_compact_json(const core::Action& action, std::string& out) {
    // The writer works on the caller's string directly, so what was already in `out` stays in
    // front of the action.
    core::json::JsonWriter writer(out);
    JsonCodec<core::Action>::write(writer, action);
}

void write_action_compact_json(const core::Action& action, core::json::JsonWriter& writer) {
    JsonCodec<core::Action>::write(writer, action);
}

Value flow_to_json_value(const core::Flow& flow) { return core::json::to_json_value(flow); }

void write_flow_compact_json(const core::Flow& flow, core::json::JsonWriter& writer) {
    JsonCodec<core::Flow>::write(writer, flow);
}

JsonResult<core::Flow> read_flow_from_value(Value&& value) {
    return JsonCodec<core::Flow>::from_value(std::move(value));
}

}  // namespace ostrel::storage
