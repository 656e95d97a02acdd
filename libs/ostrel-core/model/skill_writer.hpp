#pragma once
// The JSON form of the skill model, written by the same field tables that read it (model_json/). The
// pretty skill document is what a skill file holds; the compact forms that storage and the desktop keep
// for the same records come out with the same keys in the same order.
#include <string>

#include "ostrel-core/json/writer.hpp"
#include "ostrel-core/model/skill.hpp"

namespace ostrel::core {

// Two-space indentation, ": " after keys, no final line break. `kind` only when set, `off_actions`
// only when not empty. Cannot fail: nothing is checked, an invalid skill is written as faithfully.
std::string write_skill_pretty_json(const Skill& skill);

// The records, each as one JSON value at the writer's place.
void write_skill_json(json::JsonWriter& out, const Skill& skill);
// {"type": name, "params": parameters}.
void write_action_json(json::JsonWriter& out, const Action& action);
void write_browser_command_json(json::JsonWriter& out, const BrowserCommand& command);
// {"kind": name, "value": content}.
void write_device_value_json(json::JsonWriter& out, const DeviceValue& value);

}  // namespace ostrel::core
