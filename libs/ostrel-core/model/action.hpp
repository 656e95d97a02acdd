#pragma once
// Actions and flows. An action is one of 23 kinds, each with one parameter record; two kinds
// (`apply_environment`, `compose`) hold a flow, whose steps hold actions again. The three types are
// mutually recursive, so they are declared together here; `Action` and `FlowStep` are structs
// deriving from their std::variant so that they can be forward-declared. std::visit, std::get,
// index() and holds_alternative work on them as on the variant.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ostrel-core/model/browser_capture.hpp"
#include "ostrel-core/model/device_params.hpp"
#include "ostrel-core/model/flow_parts.hpp"
#include "ostrel-core/model/names.hpp"
#include "ostrel-core/model/open_params.hpp"
#include "ostrel-core/model/utility_params.hpp"
#include "ostrel-core/model/window_text_params.hpp"
#include "ostrel-core/support/uuid.hpp"

namespace ostrel::core {

struct FlowStep;

// The program of a `compose` or `apply_environment` action: target slots and steps run in order.
struct Flow {
    std::vector<TargetSlot> targets;  // may be left out when read: none
    std::vector<FlowStep> steps;
    friend bool operator==(const Flow&, const Flow&) = default;
};

// The 23 kinds, in their declared order (the variant index of `Action`).
enum class ActionKind {
    ApplyEnvironment,
    WindowsUtility,
    ProgramSchedule,
    SetDevice,
    ToggleAudioDevice,
    Compose,
    StudyMode,
    OpenDocument,
    OpenApp,
    OpenWeb,
    OpenFileOrFolder,
    OpenTabSet,
    SendHotkey,
    ArrangeWindow,
    ArrangeWindows,
    CopyText,
    Notify,
    BrowserUtility,
    DeviceControl,
    Capture,
    TypeText,
    FileWork,
    OpenLink,
};
inline constexpr auto kActionTypeNames = std::to_array<std::string_view>({"apply_environment",
                                                                          "windows_utility",
                                                                          "program_schedule",
                                                                          "set_device",
                                                                          "toggle_audio_device",
                                                                          "compose",
                                                                          "study_mode",
                                                                          "open_document",
                                                                          "open_app",
                                                                          "open_web",
                                                                          "open_file_or_folder",
                                                                          "open_tab_set",
                                                                          "send_hotkey",
                                                                          "arrange_window",
                                                                          "arrange_windows",
                                                                          "copy_text",
                                                                          "notify",
                                                                          "browser_utility",
                                                                          "device_control",
                                                                          "capture",
                                                                          "type_text",
                                                                          "file_work",
                                                                          "open_link"});
OSTREL_NAME_TABLE(ActionKind, kActionTypeNames);

// One alternative per kind, each holding that kind's parameter record as `params`.
namespace action {
#define OSTREL_ACTION_KIND(Kind, Params)              \
    struct Kind {                                     \
        Params params;                                \
        bool operator==(const Kind&) const = default; \
    }
OSTREL_ACTION_KIND(ApplyEnvironment, Flow);  // an environment setup
OSTREL_ACTION_KIND(WindowsUtility, core::WindowsUtility);
OSTREL_ACTION_KIND(ProgramSchedule, core::ProgramSchedule);
OSTREL_ACTION_KIND(SetDevice, core::SetDevice);
OSTREL_ACTION_KIND(ToggleAudioDevice, core::ToggleAudioDevice);
OSTREL_ACTION_KIND(Compose, Flow);  // a composition of steps
OSTREL_ACTION_KIND(StudyMode, StudyCommand);
OSTREL_ACTION_KIND(OpenDocument, OpenDocumentParams);
OSTREL_ACTION_KIND(OpenApp, OpenAppParams);
OSTREL_ACTION_KIND(OpenWeb, OpenWebParams);
OSTREL_ACTION_KIND(OpenFileOrFolder, OpenFileOrFolderParams);
OSTREL_ACTION_KIND(OpenTabSet, OpenTabSetParams);
OSTREL_ACTION_KIND(SendHotkey, SendHotkeyParams);
OSTREL_ACTION_KIND(ArrangeWindow, ArrangeWindowParams);
OSTREL_ACTION_KIND(ArrangeWindows, ArrangeWindowsParams);
OSTREL_ACTION_KIND(CopyText, CopyTextParams);
OSTREL_ACTION_KIND(Notify, NotifyParams);
OSTREL_ACTION_KIND(BrowserUtility, BrowserCommand);
OSTREL_ACTION_KIND(DeviceControl, DeviceCommand);
OSTREL_ACTION_KIND(Capture, CaptureCommand);
OSTREL_ACTION_KIND(TypeText, TypeTextParams);
OSTREL_ACTION_KIND(FileWork, FileOperation);
OSTREL_ACTION_KIND(OpenLink, OpenLinkParams);
#undef OSTREL_ACTION_KIND
}  // namespace action

struct Action
    : std::variant<action::ApplyEnvironment, action::WindowsUtility, action::ProgramSchedule,
                   action::SetDevice, action::ToggleAudioDevice, action::Compose, action::StudyMode,
                   action::OpenDocument, action::OpenApp, action::OpenWeb, action::OpenFileOrFolder,
                   action::OpenTabSet, action::SendHotkey, action::ArrangeWindow, action::ArrangeWindows,
                   action::CopyText, action::Notify, action::BrowserUtility, action::DeviceControl,
                   action::Capture, action::TypeText, action::FileWork, action::OpenLink> {
    using Variant = variant;
    using Variant::Variant;
    using Variant::operator=;

    ActionKind kind() const { return static_cast<ActionKind>(index()); }
    friend bool operator==(const Action&, const Action&) = default;
};
OSTREL_UNION_NAME_TABLE(Action, "type", kActionTypeNames);
// The key that holds an action's parameters.
inline constexpr std::string_view kActionContentKey = "params";

// The steps of a flow, in their declared order.
namespace flow_step {
struct EachTab {
    TabOperation operation = TabOperation::Close;
    bool duplicates_only = false;
    bool operator==(const EachTab&) const = default;
};
struct Action {
    core::Action action;
    FailurePolicy on_error = FailurePolicy::Stop;
    bool operator==(const Action&) const = default;
};
// App and web launches started side by side.
struct Parallel {
    std::vector<core::Action> actions;
    bool operator==(const Parallel&) const = default;
};
struct If {
    Condition condition;
    std::vector<FlowStep> then_steps;
    std::vector<FlowStep> else_steps;  // may be empty
    friend bool operator==(const If&, const If&) = default;
};
// Acts on the app the slot stands for, with an optional window placement.
struct TargetApp {
    std::string slot;
    std::optional<WindowPreset> preset;
    bool operator==(const TargetApp&) const = default;
};
struct TargetDevice {
    std::string slot;
    TargetDeviceOperation operation;
    FailurePolicy on_error = FailurePolicy::Stop;
    bool operator==(const TargetDevice&) const = default;
};
struct EachFile {
    std::string slot;
    BatchFileOperation operation;
    FailurePolicy on_error = FailurePolicy::Stop;
    bool operator==(const EachFile&) const = default;
};
// Runs another skill; it is not looked up until the flow runs.
struct Call {
    Uuid skill_id;
    bool operator==(const Call&) const = default;
};
struct Wait {
    std::uint32_t milliseconds = 0;
    bool operator==(const Wait&) const = default;
};
// Keeps the current values of the listed settings under `name`.
struct Remember {
    std::string name;
    std::vector<DeviceSetting> settings;
    bool operator==(const Remember&) const = default;
};
// Puts back the settings kept under `name`.
struct Restore {
    std::string name;
    bool operator==(const Restore&) const = default;
};
}  // namespace flow_step

enum class FlowStepKind {
    EachTab,
    Action,
    Parallel,
    If,
    TargetApp,
    TargetDevice,
    EachFile,
    Call,
    Wait,
    Remember,
    Restore
};
inline constexpr auto kFlowStepNames =
    std::to_array<std::string_view>({"each_tab", "action", "parallel", "if", "target_app", "target_device",
                                     "each_file", "call", "wait", "remember", "restore"});
OSTREL_NAME_TABLE(FlowStepKind, kFlowStepNames);

struct FlowStep : std::variant<flow_step::EachTab, flow_step::Action, flow_step::Parallel, flow_step::If,
                               flow_step::TargetApp, flow_step::TargetDevice, flow_step::EachFile,
                               flow_step::Call, flow_step::Wait, flow_step::Remember, flow_step::Restore> {
    using Variant = variant;
    using Variant::Variant;
    using Variant::operator=;

    FlowStepKind kind() const { return static_cast<FlowStepKind>(index()); }
    friend bool operator==(const FlowStep&, const FlowStep&) = default;
};
OSTREL_UNION_NAME_TABLE(FlowStep, "kind", kFlowStepNames);

}  // namespace ostrel::core
