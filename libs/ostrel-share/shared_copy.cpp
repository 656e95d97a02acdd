/*
 * Builds the shared copy by copying each value and overwriting selected fields through std::visit.
 * shared_copy sends both action lists through the top-level table; a compose action there leads to
 * share_flow, whose steps are rewritten recursively and hand their own actions to the in-flow
 * table. The caller's UuidSource is the one piece of state passed along, so the order of calls
 * decides which id lands where. Catch-all branches let unlisted alternatives through unchanged, so
 * a new action, step or condition with a value tied to one PC needs a branch of its own.
 */
#include "ostrel-share/shared_copy.hpp"

#include <map>
#include <variant>

#include "ostrel-core/support/overloaded.hpp"
#include "ostrel-core/text/unicode.hpp"

namespace ostrel::share {
namespace {

using core::Action;
using core::FlowStep;
namespace act = core::action;
namespace step = core::flow_step;

// Eight characters are the first group of a UUID's text, up to its first hyphen:
// "00000001-0000-4000-8000-000000000001" gives "00000001".
constexpr std::size_t kSuffixChars = 8;
// The number of placeholders written for output roles, whatever the length of the original list.
constexpr std::size_t kOutputRoleCount = 3;

// Each call draws once from the source, so adding, removing or moving a call shifts the ids that
// come after it.
std::string fresh_id(core::UuidSource& uuids) { return core::to_string(uuids.new_v4()); }

// Keeps the file's name and replaces its folder: "C:\Users\me\Desktop\plan.xlsx" becomes
// "C:\Ostrel-Choose-File\plan.xlsx".
std::string file_placeholder(std::string_view old_path) {
    std::string path(placeholder::kFileFolder);
    path += '\\';
    path += last_path_component(old_path);
    return path;
}

// The first `chars` code points of a name, then "-" and the suffix.
std::string shared_memory_name(std::string_view name, std::string_view suffix) {
    // end is a byte offset while taken counts code points, so the cut does not split a character.
    // For 70 copies of a three-byte character the loop stops at 60 with end at 180, and the result
    // has 60 + 1 + 8 = 69 code points. A shorter name is kept whole.
    std::size_t end = 0;
    for (std::size_t taken = 0; taken < kSharedMemoryNameChars && end < name.size(); ++taken) {
        const auto decoded = core::decode_utf8(name.substr(end));
        // A byte that does not decode counts as one character, which keeps the loop moving through
        // malformed text.
        end += decoded ? decoded->length : 1;
    }
    std::string shared(name.substr(0, end));
    shared += '-';
    shared += suffix;
    return shared;
}

core::DeviceSetting share_device_setting(const core::DeviceSetting& setting) {
    core::DeviceSetting shared = setting;
    // The generic branch takes every alternative except OutputDevice and needs a device_id member,
    // so a new setting without one fails to compile until it gets its own branch.
    std::visit(core::Overloaded{
                   [](core::device_setting::OutputDevice&) {},
                   [](auto& named) { named.device_id = placeholder::kDevice; },
               },
               shared);
    return shared;
}

// An app condition draws a new id for itself; it is not matched with other uses of the same app in
// the flow. The app's display name stays.
core::Condition share_condition(const core::Condition& condition, core::UuidSource& uuids) {
    core::Condition shared = condition;
    std::visit(core::Overloaded{
                   [&](core::condition::AppAvailable& c) { c.app.binding_id = fresh_id(uuids); },
                   [&](core::condition::AppRunning& c) { c.app.binding_id = fresh_id(uuids); },
                   [](core::condition::DeviceConnected& c) { c.id = placeholder::kDevice; },
                   [](auto&) {},
               },
               shared);
    return shared;
}

Action share_top_level_action(const Action& action, core::UuidSource& uuids) {
    Action shared = action;
    std::visit(core::Overloaded{
                   [](act::SetDevice& a) { a.params = share_set_device(a.params); },
                   [](act::ToggleAudioDevice& a) {
                       // Two different placeholders keep the halves of the pair distinct.
                       a.params.a = placeholder::kFirstDevice;
                       a.params.b = placeholder::kSecondDevice;
                   },
                   [&](act::Compose& a) { a.params = share_flow(a.params, uuids); },
                   // The person is asked for the document each time the skill runs.
                   [](act::OpenDocument& a) { a.params.source = core::document_source::Input{}; },
                   [](act::OpenFileOrFolder& a) {
                       // last_path_component returns a view into this same path, so the name is
                       // copied into a string of its own before the assignment replaces the text.
                       a.params.target.path = std::string(last_path_component(a.params.target.path));
                   },
                   [](auto&) {},
               },
               shared);
    return shared;
}

}  // namespace

// The result is a view into the caller's text and must not outlive it. For "D:/work/" the trailing
// slash is dropped, leaving end at 7; the last separator before that is at 2, so the result is the
// four characters from 3, "work".
std::string_view last_path_component(std::string_view path) {
    std::size_t end = path.size();
    while (end > 0 && (path[end - 1] == '\\' || path[end - 1] == '/')) --end;
    // Besides returning such a path whole, this keeps end - 1 below from wrapping around at zero.
    if (end == 0) return path;
    const std::size_t start = path.find_last_of("\\/", end - 1);
    return start == std::string_view::npos ? path.substr(0, end) : path.substr(start + 1, end - start - 1);
}

std::vector<Action> share_actions(std::span<const Action> actions, core::UuidSource& uuids) {
    std::vector<Action> shared;
    shared.reserve(actions.size());
    for (const Action& action : actions) shared.push_back(share_top_level_action(action, uuids));
    return shared;
}

core::Flow share_flow(const core::Flow& flow, core::UuidSource& uuids) {
    // Drawn before any step is rewritten, so the flow's suffix takes the first id and an app
    // inside the flow gets a later one. The string stays alive here while the steps, nested ones
    // included, hold views of it.
    const std::string suffix = fresh_id(uuids).substr(0, kSuffixChars);
    return core::Flow{share_target_slots(flow.targets), share_flow_steps(flow.steps, suffix, uuids)};
}

std::vector<core::TargetSlot> share_target_slots(std::span<const core::TargetSlot> slots) {
    std::vector<core::TargetSlot> shared;
    shared.reserve(slots.size());
    for (const core::TargetSlot& slot : slots)
        shared.push_back({slot.id, slot.name, slot.kind, std::nullopt});
    return shared;
}

// Calls share_flow_step, which comes back here for the branches of an If, so steps are rewritten
// at any depth with the same suffix.
std::vector<FlowStep> share_flow_steps(std::span<const FlowStep> steps, std::string_view suffix,
                                       core::UuidSource& uuids) {
    std::vector<FlowStep> shared;
    shared.reserve(steps.size());
    for (const FlowStep& s : steps) shared.push_back(share_flow_step(s, suffix, uuids));
    return shared;
}

FlowStep share_flow_step(const FlowStep& original, std::string_view suffix, core::UuidSource& uuids) {
    FlowStep shared = original;
    std::visit(core::Overloaded{
                   [&](step::Action& s) { s.action = share_embedded_action(s.action, uuids); },
                   [&](step::Parallel& s) { s.actions = share_embedded_actions(s.actions, uuids); },
                   [&](step::If& s) {
                       // The condition draws its id before the then branch, and the then branch
                       // before the else branch.
                       s.condition = share_condition(s.condition, uuids);
                       s.then_steps = share_flow_steps(s.then_steps, suffix, uuids);
                       s.else_steps = share_flow_steps(s.else_steps, suffix, uuids);
                   },
                   [](step::EachFile& s) {
                       // Rename has no destination folder to replace; the other batch operations
                       // must have a folder member for the generic branch to compile.
                       std::visit(core::Overloaded{
                                      [](core::batch_file_operation::Rename&) {},
                                      [](auto& into) { into.folder = placeholder::kFolder; },
                                  },
                                  s.operation);
                   },
                   // One suffix per flow, so a restore still names the remember it belonged to.
                   [&](step::Remember& s) {
                       s.name = shared_memory_name(s.name, suffix);
                       s.settings = share_remembered_settings(s.settings);
                   },
                   [&](step::Restore& s) { s.name = shared_memory_name(s.name, suffix); },
                   [](auto&) {},
               },
               shared);
    return shared;
}

Action share_embedded_action(const Action& action, core::UuidSource& uuids) {
    Action shared = action;
    std::visit(
        core::Overloaded{
            [](act::SetDevice& a) { a.params = share_set_device(a.params); },
            [](act::OpenDocument& a) {
                // Also replaces a document that is asked for on each run, so in a flow both kinds
                // of source come out as the same fixed path.
                a.params.source = core::document_source::Fixed{std::string(placeholder::kDocument)};
            },
            [&](act::OpenApp& a) { a.params.app.binding_id = fresh_id(uuids); },
            [](act::OpenFileOrFolder& a) { a.params.target.path = file_placeholder(a.params.target.path); },
            [&](act::OpenTabSet& a) { a.params.tab_set_id = fresh_id(uuids); },
            [&](act::ArrangeWindow& a) { a.params.target.binding_id = fresh_id(uuids); },
            // Windows of one app keep sharing one id.
            [&](act::ArrangeWindows& a) {
                // Maps old binding ids to new ones for this action alone; the same app in another
                // action gets a different id.
                std::map<std::string, std::string, std::less<>> fresh;
                for (core::WindowPlacement& window : a.params.windows) {
                    // try_emplace adds an empty entry for an id not seen before, and only then is
                    // a new id drawn. Windows of chrome, excel and chrome therefore use two draws,
                    // and the third reuses the first. The map holds its own copy of the key, so
                    // overwriting binding_id afterwards does not disturb it.
                    auto [at, added] = fresh.try_emplace(window.app.binding_id);
                    if (added) at->second = fresh_id(uuids);
                    window.app.binding_id = at->second;
                }
            },
            [&](act::BrowserUtility& a) {
                // Other browser commands pass unchanged; a stash keeps its remaining fields and
                // changes only its id.
                if (auto* restore = std::get_if<core::browser_command::RestoreStash>(&a.params))
                    restore->id = fresh_id(uuids);
            },
            [](act::Capture& a) {
                // A capture that goes to the clipboard has no folder and stays as it is.
                auto share_output = [](core::CaptureOutput& output) {
                    if (auto* folder = std::get_if<core::capture_output::Folder>(&output))
                        folder->path = placeholder::kFolder;
                };
                std::visit(core::Overloaded{
                               [](core::capture_command::Region&) {},
                               [&](auto& area) { share_output(area.output); },
                           },
                           a.params);
            },
            [](act::FileWork& a) {
                // Rename has a source but no destination folder, and its new name is kept. The
                // other operations must have both source and into_folder.
                std::visit(
                    core::Overloaded{
                        [](core::file_operation::Rename& op) { op.source = file_placeholder(op.source); },
                        [](auto& op) {
                            op.source = file_placeholder(op.source);
                            op.into_folder = placeholder::kFolder;
                        },
                    },
                    a.params);
            },
            [](auto&) {},
        },
        shared);
    return shared;
}

std::vector<Action> share_embedded_actions(std::span<const Action> actions, core::UuidSource& uuids) {
    std::vector<Action> shared;
    shared.reserve(actions.size());
    for (const Action& action : actions) shared.push_back(share_embedded_action(action, uuids));
    return shared;
}

core::SetDevice share_set_device(const core::SetDevice& command) {
    core::SetDevice shared{share_device_setting(command.setting), command.value};
    // Output roles hold device ids in the value rather than in the setting, so they are replaced
    // as well: {"spk-1", "spk-2"} becomes three "choose-device" entries. Other values, such as a
    // volume level, are kept.
    if (auto* roles = std::get_if<core::device_value::OutputRoles>(&shared.value))
        roles->value.assign(kOutputRoleCount, std::string(placeholder::kDevice));
    return shared;
}

std::vector<core::DeviceSetting> share_remembered_settings(std::span<const core::DeviceSetting> settings) {
    std::vector<core::DeviceSetting> shared;
    shared.reserve(settings.size());
    for (const core::DeviceSetting& setting : settings) shared.push_back(share_device_setting(setting));
    return shared;
}

core::Skill shared_copy(const core::Skill& skill, core::UuidSource& uuids) {
    core::Skill shared = skill;
    // The on side is rewritten first, so its flows draw their ids before those of the off side.
    shared.actions = share_actions(skill.actions, uuids);
    shared.off_actions = share_actions(skill.off_actions, uuids);
    return shared;
}

}  // namespace ostrel::share
