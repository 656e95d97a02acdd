/*
 * Turns the read arguments of the device, window and study commands into platform or storage
 * calls, and answers a value or an error fit for the UI. The dispatcher reaches the handlers
 * through the rows that devices_commands hands out, each pairing an argument table with a
 * function. A handler that works on the platform fetches it first and leaves at the first error.
 * Changing a setting and restoring a bundle also hold the exclusive-action slot through a guard
 * until they return. The shared change path is change_device_setting, and events go out only once
 * a change has succeeded.
 */
#include "commands/devices.hpp"

#include <fmt/format.h>

#include "codecs/device_records.hpp"
#include "commands/apps.hpp"
#include "commands/device_arguments.hpp"
#include "commands/platform_answer.hpp"
#include "commands/texts.hpp"
#include "devices/device_memory.hpp"
#include "ostrel-core/model_json/utility_params.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-core/text/escape.hpp"
#include "ostrel-core/validation/action_validation.hpp"
#include "ostrel-engine/texts.hpp"

namespace ostrel::desktop::commands {
namespace {

namespace operation = engine::operation_text;
namespace ds = core::device_setting;

using texts::kAdjustmentCancelled;
using texts::kCheckDeviceValues;
using texts::kStudyNotChanged;
using texts::kStudyStatusUnread;

// The setting as the "device" log line names it: `Volume { device_id: "…" }`, `OutputDevice`.
std::string setting_for_log(const core::DeviceSetting& setting) {
    // Indexed by the variant's index, so the names must stay in the order of DeviceSetting's
    // alternatives, and a new alternative needs its name here at the same position.
    constexpr std::string_view kNames[] = {"Volume", "OutputMute", "MicrophoneMute", "Brightness",
                                           "OutputDevice"};
    const std::string_view name = kNames[setting.index()];
    return std::visit(
        [&](const auto& s) {
            // Decided at compile time for each alternative: one with a device_id member prints it
            // quoted and escaped, one without, such as OutputDevice, prints its bare name.
            if constexpr (requires { s.device_id; })
                return fmt::format("{} {{ device_id: {} }}", name, core::debug_quoted(s.device_id));
            else
                return std::string(name);
        },
        setting);
}

// ---- list_devices, read_device, adjust_device ----

struct ListDevicesArgs {
    // Empty when the caller leaves kind out or sends null; both then list all kinds.
    std::optional<std::string> kind;
};
constexpr auto kListDevicesArgs =
    arguments<ListDevicesArgs>(optional_argument<&ListDevicesArgs::kind>("kind"));

// The kind goes to the platform unchecked, so an unknown one is no error here: on the simulated
// desktop "speaker" answers an empty list.
Answer<std::vector<engine::DeviceInfo>> list_devices(const ListDevicesArgs& args, CommandContext& context) {
    OSTREL_TRY(platform, platform_of(context, operation::kDeviceSettings));
    return platform_answer(args.kind ? platform->enumerate_devices_of_kind(*args.kind)
                                     : platform->enumerate_devices());
}

// Validates nothing: a microphone's mute can be read, though it cannot be changed here.
Answer<core::DeviceValue> read_device(const ReadDeviceArgs& args, CommandContext& context) {
    OSTREL_TRY(platform, platform_of(context, operation::kDeviceSettings));
    return platform_answer(platform->read_device_settings(args.setting));
}

Answer<core::DeviceValue> adjust_device(const AdjustDeviceArgs& args, CommandContext& context) {
    // The slot is claimed before anything is read or changed, so a second action is told it is
    // busy while no device has been touched. The guard frees the slot on each way out.
    OSTREL_TRY(guard, begin_exclusive_action(context.state().active_run));
    // A cancel_run that came in between the claim and this work.
    if (guard.token().is_cancelled()) return refuse(row_of(texts::kCommandTextRows, kAdjustmentCancelled));
    OSTREL_TRY(platform, platform_of(context, operation::kDeviceSettings));
    auto value = change_device_setting(*platform, args.command, context.log());
    // Sent only when the read-back succeeded. The result of sending is dropped, since a window
    // that missed the event does not undo the change.
    if (value) (void)context.shell().emit_all(kDeviceChangedEvent, "null");
    return value;  // the slot is given back after the event
}

// ---- list_windows, monitor_count ----

Answer<WindowsNow> list_windows(const NoArguments&, CommandContext& context) {
    OSTREL_TRY(platform, platform_of(context, operation::kCheckMonitors));
    OSTREL_TRY(monitors, platform_answer(platform->enumerate_monitors()));
    // Taken once before the loop, so all windows in one answer are named from the same list of
    // installed programs.
    const std::vector<AppChoice> installed = installed_choices(context.state());
    OSTREL_TRY(open_windows, platform_answer(platform->enumerate_open_windows()));

    // Braced initializers are evaluated left to right, so size() is read before monitors is moved
    // from. Swapping the first two members would break that.
    WindowsNow now{monitors.size(), std::move(monitors), {}};
    now.windows.reserve(open_windows.size());
    for (const engine::OpenWindow& window : open_windows) {
        AppChoice app = app_choice_from_entry(window.app);
        // Replaces just the display name and leaves the target alone. Paths match regardless of
        // case: an installed c:\tools\paint.EXE names the window of C:\Tools\Paint.exe.
        name_as_installed(app, installed);
        now.windows.push_back({std::move(app), window.monitor, window.x, window.y, window.width,
                               window.height, window.maximized});
    }
    return now;
}

std::uint64_t monitor_count(const NoArguments&, CommandContext& context) {
    const std::size_t count = context.shell().available_monitors().size();
    return count == 0 ? 1 : count;
}

// ---- study_mode, study_status ----

struct StudyModeArgs {
    core::StudyCommand command;
};
constexpr auto kStudyModeArgs = arguments<StudyModeArgs>(argument<&StudyModeArgs::command>("command"));

// Neither claims the exclusive-action slot: a period may start or stop while a run goes on.
Answer<void> study_mode(const StudyModeArgs& args, CommandContext& context) try {
    OSTREL_TRY(platform, platform_of(context, operation::kStudyMode));
    // Start and stop both pass through this one call, with args.command saying which. A refusal,
    // such as a second start, returns here and sends no event.
    OSTREL_TRY_VOID(platform_answer(platform->start_study_mode(args.command)));
    (void)context.shell().emit_all(kStudyChangedEvent, "null");
    return {};
} catch (...) {
    return refuse(row_of(texts::kCommandTextRows, kStudyNotChanged));
}

Answer<engine::StudyStatus> study_status(const NoArguments&, CommandContext& context) try {
    OSTREL_TRY(platform, platform_of(context, operation::kStudyMode));
    // Handed on without platform_answer, unlike the other platform reads; a throw on the way ends
    // in the catch below.
    return platform->read_study_status();
} catch (...) {
    return refuse(row_of(texts::kCommandTextRows, kStudyStatusUnread));
}

// ---- remembered_settings, restore_settings ----

Answer<std::vector<std::string>> remembered_settings(const NoArguments&, CommandContext& context) {
    // Reads storage without claiming the slot, so the names can be listed while another action is
    // running.
    OSTREL_TRY_MAP(names, displayed_error, devices::list_remembered_names(*context.state().storage));
    return std::move(names);
}

struct RestoreSettingsArgs {
    std::string name;
    bool forget = false;
};
constexpr auto kRestoreSettingsArgs = arguments<RestoreSettingsArgs>(
    argument<&RestoreSettingsArgs::name>("name"), argument<&RestoreSettingsArgs::forget>("forget"));

Answer<void> restore_settings(const RestoreSettingsArgs& args, CommandContext& context) {
    OSTREL_TRY(guard, begin_exclusive_action(context.state().active_run));
    devices::StorageLock& storage = *context.state().storage;
    // Declared outside the branches so that both share one error conversion below.
    engine::MemoryResult done;
    // Forgetting works on storage alone and never asks for the platform, so a bundle can be
    // dropped even when the platform cannot be had.
    if (args.forget) {
        done = devices::forget_remembered_settings(storage, args.name);
    } else {
        OSTREL_TRY(platform, platform_of(context, operation::kDeviceSettings));
        done = devices::reapply_remembered_settings(storage, *platform, args.name);
    }
    OSTREL_TRY_MAP_VOID(displayed_error, std::move(done));
    return {};
}

constexpr CommandRow kRows[] = {
    command<kListDevicesArgs, &list_devices>("list_devices", CommandKind::Blocking),
    command<kReadDeviceArgs, &read_device>("read_device", CommandKind::Blocking),
    command<kAdjustDeviceArgs, &adjust_device>("adjust_device", CommandKind::Blocking),
    command<kNoArguments, &list_windows>("list_windows", CommandKind::Blocking),
    command<kNoArguments, &monitor_count>("monitor_count", CommandKind::MainThread),
    command<kStudyModeArgs, &study_mode>("study_mode", CommandKind::Blocking),
    command<kNoArguments, &study_status>("study_status", CommandKind::Blocking),
    command<kNoArguments, &remembered_settings>("remembered_settings", CommandKind::Blocking),
    command<kRestoreSettingsArgs, &restore_settings>("restore_settings", CommandKind::Blocking),
};

}  // namespace

// The rows have static storage, so the span stays valid for the life of the program.
std::span<const CommandRow> devices_commands() { return kRows; }

Answer<core::DeviceValue> change_device_setting(const engine::PlatformOps& platform,
                                                const core::SetDevice& change, LogSink& log) {
    // A microphone's mute is refused even when it is well formed.
    if (!core::validate_set_device(change) || std::holds_alternative<ds::MicrophoneMute>(change.setting))
        return refuse(row_of(texts::kCommandTextRows, kCheckDeviceValues));

    // The error is logged before it is moved into the UI error; the other order would log a
    // moved-from value. The parentheses hold the detail of an Unexpected error, or a dash for the
    // other kinds.
    const auto failed = [&](engine::PlatformError error) {
        const auto* unexpected = std::get_if<engine::platform_error::Unexpected>(&error.value);
        log.write_log_line("device",
                           fmt::format("{}: {} ({})", setting_for_log(change.setting), error.display(),
                                       unexpected ? std::string_view(unexpected->detail) : "-"));
        return ui_error_from_platform_error(std::move(error));
    };
    // The probe only proves that the device is there and answers.
    OSTREL_TRY_MAP_VOID(failed, platform.read_device_settings(change.setting));
    // Reached only after the probe answered, so a missing device fails without an attempt to
    // change it.
    OSTREL_TRY_MAP_VOID(failed, platform.apply_device_settings(change));
    // If this read fails, the caller gets an error although the apply has already gone through.
    OSTREL_TRY_MAP(read_back, failed, platform.read_device_settings(change.setting));
    return std::move(read_back);
}

}  // namespace ostrel::desktop::commands
