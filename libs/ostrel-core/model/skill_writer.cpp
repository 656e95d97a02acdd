#include "ostrel-core/model/skill_writer.hpp"

#include "ostrel-core/model/model_writer.hpp"

namespace ostrel::core {

using json::JsonWriter;

std::string write_skill_pretty_json(const Skill& skill) {
    JsonWriter w(JsonWriter::Layout::Pretty);
    ModelWriter{w}.put(skill);
    return std::move(w).take();
}

void write_skill_json(JsonWriter& out, const Skill& skill) { ModelWriter{out}.put(skill); }
void write_action_json(JsonWriter& out, const Action& action) { ModelWriter{out}.put(action); }
void write_flow_json(JsonWriter& out, const Flow& flow) { ModelWriter{out}.put(flow); }
void write_flow_step_json(JsonWriter& out, const FlowStep& step) { ModelWriter{out}.put(step); }
void write_target_value_json(JsonWriter& out, const TargetValue& value) { ModelWriter{out}.put(value); }
void write_browser_command_json(JsonWriter& out, const BrowserCommand& command) {
    ModelWriter{out}.put(command);
}
void write_device_setting_json(JsonWriter& out, const DeviceSetting& setting) {
    ModelWriter{out}.put(setting);
}
void write_device_value_json(JsonWriter& out, const DeviceValue& value) { ModelWriter{out}.put(value); }
void write_set_device_json(JsonWriter& out, const SetDevice& params) { ModelWriter{out}.put(params); }
void write_window_placement_json(JsonWriter& out, const WindowPlacement& placement) {
    ModelWriter{out}.put(placement);
}
void write_app_ref_json(JsonWriter& out, const AppRef& app) { ModelWriter{out}.put(app); }

}  // namespace ostrel::core
