/*
 * Hands each record to the JsonCodec of its type, so no key or layout is spelled out here. The
 * functions that take a writer add one value to it and leave the writer with the caller; the one
 * that returns a string produces a whole document in the pretty layout.
 */
#include "ostrel-core/model/skill_writer.hpp"

#include "ostrel-core/json/document.hpp"
#include "ostrel-core/model_json/action.hpp"
#include "ostrel-core/model_json/browser_capture.hpp"
#include "ostrel-core/model_json/device_params.hpp"
#include "ostrel-core/model_json/skill.hpp"

namespace ostrel::core {

using json::JsonCodec;
using json::JsonWriter;

std::string write_skill_pretty_json(const Skill& skill) {
    return json::write_json_document_as(skill, JsonWriter::Layout::Pretty);
}

void write_skill_json(JsonWriter& out, const Skill& skill) { JsonCodec<Skill>::write(out, skill); }
void write_action_json(JsonWriter& out, const Action& action) { JsonCodec<Action>::write(out, action); }
void write_browser_command_json(JsonWriter& out, const BrowserCommand& command) {
    JsonCodec<BrowserCommand>::write(out, command);
}
void write_device_value_json(JsonWriter& out, const DeviceValue& value) {
    JsonCodec<DeviceValue>::write(out, value);
}

}  // namespace ostrel::core
