/*
 * Derives from a skill's actions the permissions it needs and the targets its importer has to
 * choose again. Permissions are first gathered with repeats, from action_permission, from the flow
 * steps and from the extra clipboard rule, and sort_unique then gives each list its final form.
 * Remap needs go a separate way: both action lists are walked in order, needs_remap picks the
 * actions and remap_display_name names them. Nothing is kept between calls.
 */
#include "ostrel-share/permissions.hpp"

#include <algorithm>
#include <variant>

#include "ostrel-core/model/flow.hpp"
#include "ostrel-core/support/overloaded.hpp"

namespace ostrel::share {
namespace {

using core::Action;
namespace act = core::action;
namespace step = core::flow_step;
using P = Permission;

// Sorting must come first, because unique drops only equal neighbours. Permissions compare by enum
// value: SendKeys, LaunchApps, SendKeys becomes LaunchApps, SendKeys.
void sort_unique(std::vector<Permission>& list) {
    std::ranges::sort(list);
    const auto repeats = std::ranges::unique(list);
    list.erase(repeats.begin(), repeats.end());
}

// action_permission returns a single permission, ManageBrowserTabs for a browser utility.
// CopyLinks needs WriteClipboard too, which action_list_permissions adds after asking here.
bool copies_links(const Action& action) {
    const auto* browser = std::get_if<act::BrowserUtility>(&action);
    return browser && std::holds_alternative<core::browser_command::CopyLinks>(browser->params);
}

Permission utility_permission(const core::WindowsUtility& command) {
    namespace wu = core::windows_utility;
    // A command without a case of its own, Wallpaper for one, falls to ChangeWindows. A newly
    // added command therefore compiles without notice and gets that permission too.
    return std::visit(core::Overloaded{
                          [](const wu::Notepad&) { return P::LaunchApps; },
                          [](const wu::Calculator&) { return P::LaunchApps; },
                          [](const wu::TaskManager&) { return P::LaunchApps; },
                          [](const wu::ColorPicker&) { return P::WriteClipboard; },
                          [](const wu::CurrentWindow&) { return P::ArrangeWindows; },
                          [](const auto&) { return P::ChangeWindows; },
                      },
                      command);
}

// A flow-carrying action's flow, or none.
const core::Flow* carried_flow(const Action& action) {
    // The pointer refers into `action` and is valid only as long as that action is.
    if (const auto* environment = std::get_if<act::ApplyEnvironment>(&action)) return &environment->params;
    if (const auto* compose = std::get_if<act::Compose>(&action)) return &compose->params;
    return nullptr;
}

bool needs_remap(const Action& action) {
    // The named cases decide which actions carry over as they are; the generic one answers true,
    // so a new action type is put before the importer until it is listed. Compose and
    // ApplyEnvironment land there too, whatever their flow contains.
    return std::visit(
        core::Overloaded{
            [](const act::WindowsUtility& a) {
                return std::holds_alternative<core::windows_utility::Wallpaper>(a.params);
            },
            [](const act::OpenDocument& a) {
                return std::holds_alternative<core::document_source::Fixed>(a.params.source);
            },
            [](const act::Capture& a) {
                // Region never asks for a new target; the other capture areas do only when their
                // output is a folder.
                return std::visit(
                    core::Overloaded{
                        [](const core::capture_command::Region&) { return false; },
                        [](const auto& area) {
                            return std::holds_alternative<core::capture_output::Folder>(area.output);
                        },
                    },
                    a.params);
            },
            [](const act::StudyMode&) { return false; },
            [](const act::OpenWeb&) { return false; },
            [](const act::SendHotkey&) { return false; },
            [](const act::CopyText&) { return false; },
            [](const act::Notify&) { return false; },
            [](const act::BrowserUtility&) { return false; },
            [](const act::DeviceControl&) { return false; },
            [](const act::TypeText&) { return false; },
            [](const act::OpenLink&) { return false; },
            [](const auto&) { return true; },
        },
        action);
}

void collect_list(std::span<const Action> actions, RemapPhase phase, std::vector<RemapNeed>& out) {
    // Skipped actions still use up an index: open_web followed by open_app for Excel gives the one
    // record {1, On, OpenApp, "Excel"}.
    for (std::size_t i = 0; i < actions.size(); ++i)
        if (needs_remap(actions[i]))
            out.push_back({i, phase, actions[i].kind(), remap_display_name(actions[i])});
}

}  // namespace

Permission action_permission(const Action& action) {
    // Without a generic case, unlike needs_remap, a new action type does not compile until its
    // permission is chosen. ApplyEnvironment and Compose answer LaunchApps without a look at their
    // flow; for a lone one, action_list_permissions reads the flow instead.
    return std::visit(core::Overloaded{
                          [](const act::ApplyEnvironment&) { return P::LaunchApps; },
                          [](const act::WindowsUtility& a) { return utility_permission(a.params); },
                          [](const act::ProgramSchedule&) { return P::ScheduleApps; },
                          [](const act::SetDevice&) { return P::ChangeDevices; },
                          [](const act::ToggleAudioDevice&) { return P::ChangeDevices; },
                          [](const act::Compose&) { return P::LaunchApps; },
                          [](const act::StudyMode&) { return P::KeepAwake; },
                          [](const act::OpenDocument&) { return P::OpenFiles; },
                          [](const act::OpenApp&) { return P::LaunchApps; },
                          [](const act::OpenWeb&) { return P::OpenWeb; },
                          [](const act::OpenFileOrFolder&) { return P::OpenFiles; },
                          [](const act::OpenTabSet&) { return P::OpenTabs; },
                          [](const act::SendHotkey&) { return P::SendKeys; },
                          [](const act::ArrangeWindow&) { return P::ArrangeWindows; },
                          [](const act::ArrangeWindows&) { return P::ArrangeWindows; },
                          [](const act::CopyText&) { return P::WriteClipboard; },
                          [](const act::Notify&) { return P::Notify; },
                          [](const act::BrowserUtility&) { return P::ManageBrowserTabs; },
                          [](const act::DeviceControl& a) {
                              return std::holds_alternative<core::device_command::OpenSettings>(a.params)
                                         ? P::OpenSettings
                                         : P::ControlMedia;
                          },
                          [](const act::Capture&) { return P::CaptureScreen; },
                          [](const act::TypeText&) { return P::TypeText; },
                          [](const act::FileWork&) { return P::ManageFiles; },
                          [](const act::OpenLink&) { return P::OpenWeb; },
                      },
                      action);
}

// Appends in step order and leaves repeats in, so the caller has to run sort_unique afterwards.
// Step kinds without a case here add nothing.
void step_permissions(std::span<const core::FlowStep> steps, std::vector<Permission>& out) {
    for (const core::FlowStep& s : steps) {
        std::visit(core::Overloaded{
                       [&](const step::EachTab& e) {
                           out.push_back(P::ManageBrowserTabs);
                           if (e.operation == core::TabOperation::CollectLinks)
                               out.push_back(P::WriteClipboard);
                       },
                       [&](const step::If& e) {
                           if (std::holds_alternative<core::condition::CurrentTabDuplicate>(e.condition))
                               out.push_back(P::ManageBrowserTabs);
                           // Both branches count, whichever one a run would take, and the
                           // recursion covers Ifs nested inside them.
                           step_permissions(e.then_steps, out);
                           step_permissions(e.else_steps, out);
                       },
                       [&](const step::TargetApp& e) {
                           out.push_back(P::LaunchApps);
                           if (e.preset) out.push_back(P::ArrangeWindows);
                       },
                       [&](const step::TargetDevice&) { out.push_back(P::ChangeDevices); },
                       [&](const step::EachFile&) { out.push_back(P::ManageFiles); },
                       [&](const step::Remember&) { out.push_back(P::ChangeDevices); },
                       [&](const step::Restore&) { out.push_back(P::ChangeDevices); },
                       [](const auto&) {},
                   },
                   s);
    }
}

std::vector<Permission> action_list_permissions(std::span<const Action> actions) {
    std::vector<Permission> list;
    // The size test also guards front(), which must not be called on an empty list. Beside
    // open_web a compose is not opened: the result is LaunchApps, OpenWeb whatever its flow holds.
    const core::Flow* flow = actions.size() == 1 ? carried_flow(actions.front()) : nullptr;
    if (flow) {
        bool copy_links = false;
        // The carrying action's own LaunchApps is left out here: a flow with a send_hotkey step
        // alone gives just SendKeys.
        for (const Action& embedded : core::embedded_actions(*flow)) {
            list.push_back(action_permission(embedded));
            copy_links = copy_links || copies_links(embedded);
        }
        step_permissions(flow->steps, list);
        if (copy_links) list.push_back(P::WriteClipboard);
    } else {
        for (const Action& action : actions) {
            list.push_back(action_permission(action));
            if (copies_links(action)) list.push_back(P::WriteClipboard);
        }
    }
    sort_unique(list);
    return list;
}

std::vector<Permission> skill_permissions(const core::Skill& skill) {
    std::vector<Permission> list = action_list_permissions(skill.actions);
    const std::vector<Permission> off = action_list_permissions(skill.off_actions);
    // Joining two sorted lists breaks the order and can repeat entries, hence the second pass:
    // LaunchApps, SendKeys and OpenWeb, SendKeys become LaunchApps, OpenWeb, SendKeys.
    list.insert(list.end(), off.begin(), off.end());
    sort_unique(list);
    return list;
}

std::string remap_display_name(const Action& action) {
    // std::visit needs one return type, so each case returns a std::string by value. Remapped
    // actions without a case here, such as Compose and FileWork, get an empty name.
    return std::visit(core::Overloaded{
                          [](const act::OpenApp& a) { return a.params.app.display_name; },
                          [](const act::OpenTabSet& a) { return a.params.display_name; },
                          [](const act::ArrangeWindow& a) { return a.params.target.display_name; },
                          [](const act::OpenFileOrFolder& a) { return a.params.target.path; },
                          [](const act::ArrangeWindows& a) {
                              // Names each app once, in order of first appearance: windows of
                              // Excel, Word and Excel give "Excel, Word". The views point into
                              // `a`, so only the copied text in `joined` may leave.
                              std::vector<std::string_view> names;
                              for (const core::WindowPlacement& window : a.params.windows)
                                  if (std::ranges::find(names, window.app.display_name) == names.end())
                                      names.push_back(window.app.display_name);
                              std::string joined;
                              for (std::size_t i = 0; i < names.size(); ++i) {
                                  if (i > 0) joined += ", ";
                                  joined += names[i];
                              }
                              return joined;
                          },
                          [](const auto&) { return std::string(); },
                      },
                      action);
}

std::vector<RemapNeed> collect_remap_needs(const core::Skill& skill) {
    // collect_list appends, so the order of these calls is the order of the records; the index
    // starts again at 0 for the off list.
    std::vector<RemapNeed> needs;
    collect_list(skill.actions, RemapPhase::On, needs);
    collect_list(skill.off_actions, RemapPhase::Off, needs);
    return needs;
}

}  // namespace ostrel::share
