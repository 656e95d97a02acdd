/*
 * Carries out device reads, changes and connection checks by picking a handler from the setting's
 * alternative and the prefix of the id. A change runs in a fixed order: validation, COM
 * initialisation, the check that the value suits the setting, then the write and its read-back.
 * Volume and mutes share one confirmation that goes through the public read, panels are polled for
 * a level worked out beforehand, and the default outputs are compared role by role. Errors pass up
 * unchanged from the helpers. Nothing is kept here between calls, so the roles needed for an undo
 * live in locals.
 */
#include "ostrel-platform-windows/device_settings.hpp"

#include <cmath>

#include "ostrel-core/support/overloaded.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-core/validation/action_validation.hpp"
#include "ostrel-platform-windows/apps.hpp"
#include "ostrel-platform-windows/audio.hpp"
#include "ostrel-platform-windows/brightness.hpp"
#include "ostrel-platform-windows/device_errors.hpp"
#include "ostrel-platform-windows/monitor_brightness.hpp"

namespace ostrel::platform {
namespace {

namespace ds = core::device_setting;
namespace dv = core::device_value;

constexpr std::string_view kBrightnessKind = "brightness";
constexpr std::string_view kSettingReadbackDiffers = "setting readback differs";
// Also the factor between percent and the 0.0 to 1.0 scalar of the volume interface: 33 percent is
// sent as 0.33.
constexpr float kMaxPercent = 100.0F;
// The volume Windows reads back may sit one point off the request: it keeps the level as a scalar.
constexpr int kVolumeTolerance = 1;
// The event context of the volume calls: none of the program's own.
constexpr win::Guid kNoEventContext{};

std::unexpected<engine::PlatformError> refused() { return std::unexpected(device_refusal()); }
// Returning the bare unexpected lets readers and setters share this, since it converts to a
// PlatformResult of either type.
std::unexpected<engine::PlatformError> failed(std::string_view call, win::Hresult code) {
    return std::unexpected(device_error(failed_call(call, code)));
}

bool is_panel_id(std::string_view id) { return id.starts_with(kPanelIdPrefix); }

engine::PlatformResult<core::DeviceValue> read_volume(const Systems& systems, std::string_view id) {
    OSTREL_TRY(volume, audio_endpoint_volume(systems, id, win::DataFlow::Render));
    auto level = volume->get_master_volume_level_scalar();
    if (!level) return failed("IAudioEndpointVolume::GetMasterVolumeLevelScalar", level.error());
    // Rounding keeps a level just under a whole point from dropping one: 0.338 becomes 33.8 and
    // reads as 34, not 33. The clamp below must precede the cast, because converting a float
    // outside the range of uint8_t is undefined.
    const float percent = std::round(*level * kMaxPercent);
    return dv::Percent{static_cast<std::uint8_t>(std::clamp(percent, 0.0F, kMaxPercent))};
}

// The flow has to match the endpoint's side: a microphone id opened as Render is refused, so an
// output mute cannot reach it.
engine::PlatformResult<core::DeviceValue> read_mute(const Systems& systems, std::string_view id,
                                                    win::DataFlow flow) {
    OSTREL_TRY(volume, audio_endpoint_volume(systems, id, flow));
    auto muted = volume->get_mute();
    if (!muted) return failed("IAudioEndpointVolume::GetMute", muted.error());
    return dv::Toggle{*muted};
}

engine::PlatformResult<void> set_volume(const Systems& systems, std::string_view id, std::uint8_t percent) {
    OSTREL_TRY(volume, audio_endpoint_volume(systems, id, win::DataFlow::Render));
    const win::Hresult set =
        volume->set_master_volume_level_scalar(static_cast<float>(percent) / kMaxPercent, kNoEventContext);
    // A negative HRESULT is a failure; a success code other than zero, such as S_FALSE, still goes
    // on to the read-back.
    if (set < 0) return failed("IAudioEndpointVolume::SetMasterVolumeLevelScalar", set);
    return {};
}

engine::PlatformResult<void> set_mute(const Systems& systems, std::string_view id, win::DataFlow flow,
                                      bool mute) {
    OSTREL_TRY(volume, audio_endpoint_volume(systems, id, flow));
    const win::Hresult set = volume->set_mute(mute, kNoEventContext);
    if (set < 0) return failed("IAudioEndpointVolume::SetMute", set);
    return {};
}

// Reads the setting once, at once: a volume within one point of the request counts as reached.
engine::PlatformResult<void> confirm(const Systems& systems, const core::SetDevice& change) {
    // If this read fails, its error is the answer although the write has already been made;
    // nothing is put back here.
    OSTREL_TRY(now, read_device_settings(systems, change.setting));
    if (std::holds_alternative<ds::Volume>(change.setting)) {
        const auto* wanted = std::get_if<dv::Percent>(&change.value);
        const auto* read = std::get_if<dv::Percent>(&now);
        // For a request of 33, reads of 32 to 34 pass. A read of 35 falls through to the exact
        // comparison, which mutes use as well, and fails there.
        if (wanted && read && std::abs(int{read->value} - int{wanted->value}) <= kVolumeTolerance) return {};
    }
    if (same_device_value(now, change.value)) return {};
    return std::unexpected(device_error(std::string(kSettingReadbackDiffers)));
}

engine::PlatformResult<void> apply_panel_brightness(const Systems& systems, std::string_view id,
                                                    std::uint8_t percent) {
    // The level is worked out before the write, so a failure here leaves the panel untouched.
    // Polling for the request itself would fail between levels: asked for 55, a panel with steps
    // of ten settles on 50.
    OSTREL_TRY(expected, snap_panel_level(systems, id, percent));
    // The panel is asked for the request itself and left to land on its level.
    OSTREL_TRY_VOID(set_panel_brightness(systems, id, percent));
    OSTREL_TRY(reached, poll_panel_brightness(systems, id, expected));
    if (!reached) return std::unexpected(device_error("brightness readback differs"));
    return {};
}

engine::PlatformResult<void> apply_output_device(const Systems& systems,
                                                 const std::vector<std::string>& ids) {
    // Opens each endpoint just to prove it is a usable output. A disabled headset as the second
    // role is thus refused before the first role has changed.
    for (const std::string& id : ids)
        OSTREL_TRY_VOID(audio_endpoint_volume(systems, id, win::DataFlow::Render));
    // The old roles and the policy object are both obtained before the first write; a failure of
    // either leaves the defaults alone.
    OSTREL_TRY(previous, read_default_audio_roles(systems, win::DataFlow::Render));
    OSTREL_TRY(policy, create_policy_config(systems));
    // The index doubles as the count of roles already changed. If the second call fails, i is 1
    // and the first role alone is put back.
    for (std::size_t i = 0; i < win::kRoles.size() && i < ids.size(); ++i) {
        if (auto set = set_default_endpoint(*policy, ids[i], win::kRoles[i]); !set) {
            put_back_roles(*policy, previous, i);
            return set;
        }
    }
    auto after = read_default_audio_roles(systems, win::DataFlow::Render);
    // All three roles were changed; whatever went wrong since, they are put back before the answer.
    if (!after) {
        put_back_roles(*policy, previous, previous.size());
        return std::unexpected(after.error());
    }
    // The four-iterator form compares lengths too, and the order must match: each role has to hold
    // the id asked for at its position.
    if (std::equal(after->begin(), after->end(), ids.begin(), ids.end())) return {};
    put_back_roles(*policy, previous, previous.size());
    return std::unexpected(device_error(std::string(kSettingReadbackDiffers)));
}

}  // namespace

bool same_device_value(const core::DeviceValue& a, const core::DeviceValue& b) { return a == b; }

engine::PlatformResult<std::vector<engine::DeviceInfo>> enumerate_devices_of_kind(
    const Systems& systems, std::optional<std::string_view> kind) {
    std::vector<engine::DeviceInfo> out;
    // An absent kind also differs from "brightness", so the full list starts with audio. A named
    // kind ends with the audio answer, which is how an unknown kind comes back empty without
    // asking for panels or monitors.
    if (kind != kBrightnessKind) {
        OSTREL_TRY(audio, list_audio_endpoints(systems, kind));
        if (kind) return audio;
        out = std::move(audio);
    }
    if (auto panels = list_brightness_panels(systems))
        out.insert(out.end(), std::make_move_iterator(panels->begin()),
                   std::make_move_iterator(panels->end()));
    auto monitors = list_monitor_devices(systems);
    if (!monitors) {
        // An empty list here would look like a PC without devices, so the monitor error is
        // reported unless audio or panels gave something.
        if (out.empty()) return std::unexpected(monitors.error());
        return out;
    }
    out.insert(out.end(), std::make_move_iterator(monitors->begin()),
               std::make_move_iterator(monitors->end()));
    return out;
}

engine::PlatformResult<core::DeviceValue> read_device_settings(const Systems& systems,
                                                               const core::DeviceSetting& setting) {
    return std::visit(
        core::Overloaded{
            [&](const ds::Volume& s) { return read_volume(systems, s.device_id); },
            [&](const ds::OutputMute& s) { return read_mute(systems, s.device_id, win::DataFlow::Render); },
            [&](const ds::MicrophoneMute& s) {
                return read_mute(systems, s.device_id, win::DataFlow::Capture);
            },
            [&](const ds::Brightness& s) -> engine::PlatformResult<core::DeviceValue> {
                // Any id without the panel prefix goes to the monitor reader, which has to deal
                // with ids that are no monitor's.
                OSTREL_TRY(percent, is_panel_id(s.device_id) ? read_panel_brightness(systems, s.device_id)
                                                             : read_monitor_brightness(systems, s.device_id));
                return dv::Percent{percent};
            },
            [&](const ds::OutputDevice&) -> engine::PlatformResult<core::DeviceValue> {
                OSTREL_TRY(roles, read_default_audio_roles(systems, win::DataFlow::Render));
                return dv::OutputRoles{std::vector<std::string>(roles.begin(), roles.end())};
            },
        },
        setting);
}

engine::PlatformResult<void> apply_device_settings(const Systems& systems, const core::SetDevice& change) {
    // Validation sees the request alone, not the devices; whether the id exists and suits the
    // setting is found out by the handlers.
    if (!core::validate_set_device(change)) return refused();
    com_init_once(systems.com);
    // The value holds one alternative, so at least one of these is null. A handler checks the one
    // it needs before touching a device, as when brightness comes with a toggle.
    const auto* percent = std::get_if<dv::Percent>(&change.value);
    const auto* toggle = std::get_if<dv::Toggle>(&change.value);
    return std::visit(
        core::Overloaded{
            [&](const ds::Volume& s) -> engine::PlatformResult<void> {
                if (!percent) return refused();
                OSTREL_TRY_VOID(set_volume(systems, s.device_id, percent->value));
                return confirm(systems, change);
            },
            [&](const ds::OutputMute& s) -> engine::PlatformResult<void> {
                if (!toggle) return refused();
                OSTREL_TRY_VOID(set_mute(systems, s.device_id, win::DataFlow::Render, toggle->value));
                return confirm(systems, change);
            },
            [&](const ds::MicrophoneMute& s) -> engine::PlatformResult<void> {
                if (!toggle) return refused();
                OSTREL_TRY_VOID(set_mute(systems, s.device_id, win::DataFlow::Capture, toggle->value));
                return confirm(systems, change);
            },
            [&](const ds::Brightness& s) -> engine::PlatformResult<void> {
                if (!percent) return refused();
                return is_panel_id(s.device_id)
                           ? apply_panel_brightness(systems, s.device_id, percent->value)
                           : apply_monitor_brightness(systems, s.device_id, percent->value);
            },
            [&](const ds::OutputDevice&) -> engine::PlatformResult<void> {
                const auto* roles = std::get_if<dv::OutputRoles>(&change.value);
                if (!roles) return refused();
                return apply_output_device(systems, roles->value);
            },
        },
        change.setting);
}

engine::PlatformResult<bool> is_device_connected(const Systems& systems, std::string_view device_id) {
    if (device_id.size() >= kPanelIdPrefix.size() && is_panel_id(device_id)) {
        // A failed listing is returned as an error rather than as "not connected", so callers can
        // tell the two apart.
        OSTREL_TRY(panels, list_brightness_panels(systems));
        return std::any_of(panels.begin(), panels.end(),
                           [&](const engine::DeviceInfo& panel) { return panel.id == device_id; });
    }
    if (device_id.size() >= kMonitorIdPrefix.size() && device_id.starts_with(kMonitorIdPrefix))
        return monitor_connected(systems, device_id);
    // Endpoint ids have no prefix to test, so whatever is neither panel nor monitor is looked up
    // as audio.
    return audio_endpoint_connected(systems, device_id);
}

}  // namespace ostrel::platform
