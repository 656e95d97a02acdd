/*
 * Sets the brightness of one or all adjustable monitors and keeps two preferences about it. An
 * adjustment checks its arguments, takes the exclusive-action slot, lists the monitors and changes
 * them one after another, gathering a result for each. The preferences are single rows in the
 * settings storage; a setter writes first and tells the windows only after the write succeeded. An
 * adjustment does not consult either preference.
 */
#include "commands/brightness.hpp"

#include <algorithm>

#include "codecs/device_records.hpp"
#include "commands/devices.hpp"
#include "commands/platform_answer.hpp"
#include "commands/texts.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-core/text/unicode.hpp"
#include "ostrel-engine/texts.hpp"
#include "ostrel-storage/settings.hpp"

namespace ostrel::desktop::commands {
namespace {

constexpr std::string_view kSyncKey = "brightness_sync_v1";
constexpr std::string_view kMonitorKey = "brightness_monitor_v1";

using texts::kAdjustmentCancelled;
using texts::kBrightnessUnread;
using texts::kCheckBrightness;
using texts::kCheckMonitor;
using texts::kNoMonitor;
// Counted in bytes, so an id with characters outside ASCII reaches the limit with fewer
// characters.
constexpr std::size_t kMaxMonitorIdBytes = 1024;

// ---- adjust_brightness ----

struct AdjustBrightnessArgs {
    std::string device_id;
    // The type can hold up to 255, so 101 to 255 have to be refused by the command itself.
    std::uint8_t value = 0;
    bool sync = false;
};
constexpr auto kAdjustBrightnessArgs = arguments<AdjustBrightnessArgs>(
    argument<&AdjustBrightnessArgs::device_id>("deviceId"), argument<&AdjustBrightnessArgs::value>("value"),
    argument<&AdjustBrightnessArgs::sync>("sync"));

Answer<std::vector<BrightnessResult>> adjust_brightness(const AdjustBrightnessArgs& args,
                                                        CommandContext& context) {
    // The id must be there even when every monitor is meant.
    if (args.value > 100 || core::is_blank(args.device_id))
        return refuse(row_of(texts::kCommandTextRows, kCheckBrightness));
    // The slot comes after the argument check, so a bad request never occupies it. The guard has
    // to live until the last monitor is done, because its token is what cancels the loop below.
    OSTREL_TRY(guard, begin_exclusive_action(context.state().active_run));
    OSTREL_TRY(platform, platform_of(context, engine::operation_text::kDeviceSettings));
    OSTREL_TRY(listed, platform_answer(platform->enumerate_devices_of_kind("brightness")));

    std::vector<engine::DeviceInfo> targets;
    // With `sync` on the id plays no part in the choice. With two supported monitors and one
    // reported as unsupported, `sync` gives two targets; without it only the monitor with the
    // given id remains, and an unknown or unsupported id ends in the refusal below.
    for (engine::DeviceInfo& device : listed)
        if (device.kind == "brightness" && device.supported != false &&
            (args.sync || device.id == args.device_id))
            targets.push_back(std::move(device));
    if (targets.empty()) return refuse(row_of(texts::kCommandTextRows, kNoMonitor));

    // Results follow the order of the targets. A failing monitor does not stop the rest, and after
    // a cancel each remaining one still gets its own entry.
    std::vector<BrightnessResult> results;
    results.reserve(targets.size());
    for (engine::DeviceInfo& monitor : targets)
        results.push_back(apply_brightness_to_monitor(std::move(monitor), args.value, guard.token(),
                                                      *platform, context.log()));
    // One confirmed level is enough for the single event; when every monitor failed or was
    // cancelled, nothing is announced.
    if (std::ranges::any_of(results, [](const BrightnessResult& r) { return r.value.has_value(); }))
        (void)context.shell().emit_all(kDeviceChangedEvent, "null");
    return results;
}

// ---- The two preferences ----

// Not blank, at most 1024 bytes, no control character.
bool is_usable_monitor_id(std::string_view id) {
    return !core::is_blank(id) && id.size() <= kMaxMonitorIdBytes && !core::has_control_character(id);
}

// Gives nullopt for a key that was never stored, and a storage failure as the command's error.
Answer<std::optional<std::string>> read_preference(CommandContext& context, std::string_view key) {
    OSTREL_TRY_MAP(stored, from_storage(context.log()),
                   storage::read_setting(*take_lock(*context.state().storage), key));
    return std::move(stored);
}

Answer<void> write_preference(CommandContext& context, std::string_view key, std::string_view value) {
    OSTREL_TRY_MAP_VOID(from_storage(context.log()),
                        storage::write_setting(*take_lock(*context.state().storage), key, value));
    return {};
}

// Only the exact text "true" is on.
Answer<bool> get_brightness_sync(const NoArguments&, CommandContext& context) {
    OSTREL_TRY(stored, read_preference(context, kSyncKey));
    // A preference that was never stored compares unequal as well, so sync starts off.
    return stored == "true";
}

struct SetBrightnessSyncArgs {
    bool on = false;
};
constexpr auto kSetBrightnessSyncArgs =
    arguments<SetBrightnessSyncArgs>(argument<&SetBrightnessSyncArgs::on>("on"));

Answer<void> set_brightness_sync(const SetBrightnessSyncArgs& args, CommandContext& context) {
    // The write must come first: if it fails the command returns here, and no window switches to a
    // value that was not kept.
    OSTREL_TRY_VOID(write_preference(context, kSyncKey, args.on ? "true" : "false"));
    (void)context.shell().emit_all(kBrightnessSyncEvent, args.on ? "true" : "false");
    return {};
}

// The stored id as it is (untrimmed) when it is usable, else none.
Answer<std::optional<std::string>> get_brightness_monitor(const NoArguments&, CommandContext& context) {
    OSTREL_TRY(stored, read_preference(context, kMonitorKey));
    // An unusable id is only hidden from the caller; the stored row stays as it is.
    if (stored && !is_usable_monitor_id(*stored)) stored.reset();
    return stored;
}

struct SetBrightnessMonitorArgs {
    std::string id;
};
constexpr auto kSetBrightnessMonitorArgs =
    arguments<SetBrightnessMonitorArgs>(argument<&SetBrightnessMonitorArgs::id>("id"));

// Any usable id is kept: the pages offer only the monitors they listed.
Answer<void> set_brightness_monitor(const SetBrightnessMonitorArgs& args, CommandContext& context) {
    // The same check as on reading, so an id accepted here is not dropped by
    // get_brightness_monitor.
    if (!is_usable_monitor_id(args.id)) return refuse(row_of(texts::kCommandTextRows, kCheckMonitor));
    // The id is stored as plain text, while the event below carries it as a JSON string with
    // quotes and escapes.
    OSTREL_TRY_VOID(write_preference(context, kMonitorKey, args.id));
    (void)context.shell().emit_all(kBrightnessMonitorEvent, core::json::write_json_document_as(args.id));
    return {};
}

constexpr CommandRow kRows[] = {
    command<kAdjustBrightnessArgs, &adjust_brightness>("adjust_brightness", CommandKind::Blocking),
    command<kNoArguments, &get_brightness_sync>("get_brightness_sync", CommandKind::Blocking),
    command<kSetBrightnessSyncArgs, &set_brightness_sync>("set_brightness_sync", CommandKind::Blocking),
    command<kNoArguments, &get_brightness_monitor>("get_brightness_monitor", CommandKind::Blocking),
    command<kSetBrightnessMonitorArgs, &set_brightness_monitor>("set_brightness_monitor",
                                                                CommandKind::Blocking),
};

}  // namespace

BrightnessResult apply_brightness_to_monitor(engine::DeviceInfo monitor, std::uint8_t percent,
                                             const engine::CancelToken& cancel,
                                             const engine::PlatformOps& platform, LogSink& log) {
    // The id and name move into the result, so code below must use `result.id`; `monitor` no
    // longer holds them. On return exactly one of value and error is set.
    BrightnessResult result{std::move(monitor.id), std::move(monitor.name), std::nullopt, std::nullopt};
    // Checked once, before the change: a cancel that arrives later takes effect at the next
    // monitor.
    if (cancel.is_cancelled()) {
        result.error = std::string(kAdjustmentCancelled);
        return result;
    }
    const core::SetDevice change{core::device_setting::Brightness{result.id},
                                 core::device_value::Percent{percent}};
    // The result carries the level read back, not the one asked for: if 37 was asked and the
    // monitor reports 40, the page gets 40.
    auto read_back = change_device_setting(platform, change, log);
    if (!read_back)
        result.error = std::move(read_back.error().message);
    else if (const auto* level = std::get_if<core::device_value::Percent>(&*read_back))
        result.value = level->value;
    else
        result.error = std::string(kBrightnessUnread);
    return result;
}

std::span<const CommandRow> brightness_commands() { return kRows; }

}  // namespace ostrel::desktop::commands
