#pragma once
// The shared copy of a skill: what a skill file carries in place of the values that only mean
// something on the sharer's PC. Device ids, paths and the document become fixed placeholders, the ids
// of app bindings, tab sets and tab stashes inside flows become fresh random ids, and target slots
// lose their fixed values. Nothing is put back on import: the importer chooses their own targets.
//
// Actions at the top level of a skill and actions inside a flow follow two different tables; each
// function returns a new value and leaves its input untouched.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel-core/model/skill.hpp"
#include "ostrel-core/support/uuid.hpp"

namespace ostrel::share {

namespace placeholder {
inline constexpr std::string_view kDevice = "choose-device";
inline constexpr std::string_view kFirstDevice = "choose-device-a";
inline constexpr std::string_view kSecondDevice = "choose-device-b";
inline constexpr std::string_view kDocument = "C:\\Ostrel-Choose-File\\document.pdf";
inline constexpr std::string_view kFileFolder = "C:\\Ostrel-Choose-File";  // then "\" and the file's name
inline constexpr std::string_view kFolder = "C:\\Ostrel-Choose-Folder";
}  // namespace placeholder

// Remember and restore names keep this many characters before "-" and the flow's suffix.
inline constexpr std::size_t kSharedMemoryNameChars = 60;

// The last piece of a path split at every "\" and "/" that is not empty; a path of separators only,
// or an empty one, whole.
std::string_view last_path_component(std::string_view path);

// The top-level table, for `actions` and for `off_actions`: same length and order.
std::vector<core::Action> share_actions(std::span<const core::Action> actions, core::UuidSource& uuids);

// A compose action's flow: one suffix drawn for the flow, slots without fixed values, steps rewritten.
core::Flow share_flow(const core::Flow& flow, core::UuidSource& uuids);
std::vector<core::TargetSlot> share_target_slots(std::span<const core::TargetSlot> slots);
std::vector<core::FlowStep> share_flow_steps(std::span<const core::FlowStep> steps, std::string_view suffix,
                                             core::UuidSource& uuids);
core::FlowStep share_flow_step(const core::FlowStep& step, std::string_view suffix, core::UuidSource& uuids);

// The in-flow table, for the actions of `action` and `parallel` steps.
core::Action share_embedded_action(const core::Action& action, core::UuidSource& uuids);
std::vector<core::Action> share_embedded_actions(std::span<const core::Action> actions,
                                                 core::UuidSource& uuids);

core::SetDevice share_set_device(const core::SetDevice& command);
std::vector<core::DeviceSetting> share_remembered_settings(std::span<const core::DeviceSetting> settings);

// The skill with `actions` and `off_actions` rewritten by the top-level table; id, name, icon,
// schema version and kind as they were.
core::Skill shared_copy(const core::Skill& skill, core::UuidSource& uuids);

}  // namespace ostrel::share
