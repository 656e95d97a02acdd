#pragma once
// The pieces a flow is made of besides its steps: target slots and their values, the failure policy
// of a step, the conditions of an `if` step and the operations of the slot steps.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ostrel-core/model/names.hpp"
#include "ostrel-core/model/open_params.hpp"

namespace ostrel::core {

enum class TargetKind { App, Files, Device };
inline constexpr auto kTargetKindNames = std::to_array<std::string_view>({"app", "files", "device"});
OSTREL_NAME_TABLE(TargetKind, kTargetKindNames);

// What a slot stands for; its variant must match the slot's kind.
namespace target_value {
struct App {
    AppRef app;
    bool operator==(const App&) const = default;
};
struct Files {
    std::vector<std::string> paths;  // local paths of files
    bool operator==(const Files&) const = default;
};
struct Device {
    std::string id;
    bool operator==(const Device&) const = default;
};
}  // namespace target_value
using TargetValue = std::variant<target_value::App, target_value::Files, target_value::Device>;
inline constexpr auto kTargetValueNames = std::to_array<std::string_view>({"app", "files", "device"});
OSTREL_UNION_NAME_TABLE(TargetValue, "kind", kTargetValueNames);

// A named placeholder of a flow: fixed in advance, or bound when the flow runs.
struct TargetSlot {
    std::string id;    // steps name the slot by it
    std::string name;  // as the person sees it
    TargetKind kind = TargetKind::App;
    std::optional<TargetValue> fixed;  // none: supplied when the flow runs
    bool operator==(const TargetSlot&) const = default;
};

// What a failing step does to its flow. Read as `stop` when a step leaves it out.
enum class FailurePolicy { Stop, Continue };
inline constexpr auto kFailurePolicyNames = std::to_array<std::string_view>({"stop", "continue"});
OSTREL_NAME_TABLE(FailurePolicy, kFailurePolicyNames);

namespace condition {
struct AppAvailable {
    AppRef app;  // the app can be found on this PC
    bool operator==(const AppAvailable&) const = default;
};
struct AppRunning {
    AppRef app;  // the app has a window open
    bool operator==(const AppRunning&) const = default;
};
struct DeviceConnected {
    std::string id;
    bool operator==(const DeviceConnected&) const = default;
};
struct InputProvided {
    std::string slot;  // the slot has a value for this run
    bool operator==(const InputProvided&) const = default;
};
struct CurrentTabDuplicate {
    bool operator==(const CurrentTabDuplicate&) const = default;
};
}  // namespace condition
using Condition = std::variant<condition::AppAvailable, condition::AppRunning, condition::DeviceConnected,
                               condition::InputProvided, condition::CurrentTabDuplicate>;
inline constexpr auto kConditionNames = std::to_array<std::string_view>(
    {"app_available", "app_running", "device_connected", "input_provided", "current_tab_duplicate"});
OSTREL_UNION_NAME_TABLE(Condition, "kind", kConditionNames);

// Applied to each file of a `files` slot.
namespace batch_file_operation {
struct Copy {
    std::string folder;
    bool operator==(const Copy&) const = default;
};
struct Move {
    std::string folder;
    bool operator==(const Move&) const = default;
};
// New names are `prefix`, a number counted from `start`, and `suffix`.
struct Rename {
    std::string prefix;
    std::string suffix;
    std::uint32_t start = 0;
    bool operator==(const Rename&) const = default;
};
}  // namespace batch_file_operation
using BatchFileOperation =
    std::variant<batch_file_operation::Copy, batch_file_operation::Move, batch_file_operation::Rename>;
inline constexpr auto kBatchFileOperationNames = std::to_array<std::string_view>({"copy", "move", "rename"});
OSTREL_UNION_NAME_TABLE(BatchFileOperation, "kind", kBatchFileOperationNames);

// Applied to the device of a `device` slot.
namespace target_device_operation {
struct Volume {
    std::uint8_t percent = 0;
    bool operator==(const Volume&) const = default;
};
struct OutputMute {
    bool muted = false;
    bool operator==(const OutputMute&) const = default;
};
struct MicrophoneMute {
    bool muted = false;
    bool operator==(const MicrophoneMute&) const = default;
};
struct Brightness {
    std::uint8_t percent = 0;
    bool operator==(const Brightness&) const = default;
};
struct SelectOutput {  // make the slot's device the output device
    bool operator==(const SelectOutput&) const = default;
};
}  // namespace target_device_operation
using TargetDeviceOperation =
    std::variant<target_device_operation::Volume, target_device_operation::OutputMute,
                 target_device_operation::MicrophoneMute, target_device_operation::Brightness,
                 target_device_operation::SelectOutput>;
inline constexpr auto kTargetDeviceOperationNames = std::to_array<std::string_view>(
    {"volume", "output_mute", "microphone_mute", "brightness", "select_output"});
OSTREL_UNION_NAME_TABLE(TargetDeviceOperation, "kind", kTargetDeviceOperationNames);

}  // namespace ostrel::core
