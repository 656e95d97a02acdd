#pragma once
// What an imported skill will be allowed to do on this PC, and which of its actions point at
// something that only existed on the sharer's PC. Both come from the skill's actions alone; a skill
// file carries neither.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel-core/model/skill.hpp"

namespace ostrel::share {

// In declaration order, which is also the order of every permission list.
enum class Permission : std::uint8_t {
    KeepAwake,
    LaunchApps,
    OpenWeb,
    OpenFiles,
    OpenTabs,
    SendKeys,
    ArrangeWindows,
    WriteClipboard,
    Notify,
    ManageBrowserTabs,
    ControlMedia,
    OpenSettings,
    CaptureScreen,
    TypeText,
    ManageFiles,
    ChangeDevices,
    ChangeWindows,
    ScheduleApps,
};
inline constexpr auto kPermissionNames = std::to_array<std::string_view>(
    {"keep_awake", "launch_apps", "open_web", "open_files", "open_tabs", "send_keys", "arrange_windows",
     "write_clipboard", "notify", "manage_browser_tabs", "control_media", "open_settings", "capture_screen",
     "type_text", "manage_files", "change_devices", "change_windows", "schedule_apps"});

enum class RemapPhase : std::uint8_t { On, Off };
inline constexpr auto kRemapPhaseNames = std::to_array<std::string_view>({"on", "off"});

// One action whose target the importer must choose again.
struct RemapNeed {
    std::uint64_t index = 0;  // in its own list, from 0
    RemapPhase phase = RemapPhase::On;
    core::ActionKind kind = core::ActionKind::OpenApp;
    std::string display_name;  // what the sharer's skill calls the thing to choose, or empty
    bool operator==(const RemapNeed&) const = default;
};

Permission action_permission(const core::Action& action);
// Adds what the steps themselves need (their actions are counted through the flow's embedded actions).
void step_permissions(std::span<const core::FlowStep> steps, std::vector<Permission>& out);
// One list: a lone `apply_environment` or `compose` answers for its flow, anything else for the listed
// actions without looking into flows. Sorted, without repeats.
std::vector<Permission> action_list_permissions(std::span<const core::Action> actions);
// Both lists of the skill, joined, sorted, without repeats.
std::vector<Permission> skill_permissions(const core::Skill& skill);

std::string remap_display_name(const core::Action& action);
// `actions` first (phase on), then `off_actions` (phase off), each in action order; a flow-carrying
// action gives one record for the whole action.
std::vector<RemapNeed> collect_remap_needs(const core::Skill& skill);

}  // namespace ostrel::share
