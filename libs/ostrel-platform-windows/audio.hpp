#pragma once
// The audio endpoints of Windows (speakers, headsets, microphones): one endpoint by its id, its volume
// control, the default endpoints of a direction's three roles, the audio half of the device list, and
// the switch of a direction's default between two devices, read back and put back when it fails.
// Every entry starts COM on its thread; the COM objects of a call are released before it returns.
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel-engine/platform_ops.hpp"
#include "ostrel-platform-windows/device_names.hpp"
#include "ostrel-platform-windows/systems.hpp"

namespace ostrel::platform {

// The default endpoint ids of the roles console, multimedia and communications, in this order.
using AudioRoles = std::array<std::string, 3>;

// The names of endpoints whose friendly name cannot be read.
inline constexpr std::string_view kDefaultOutputName = kSpeakersRow.korean;
inline constexpr std::string_view kDefaultMicrophoneName = kMicrophoneRow.korean;

// The data flow of a direction: output is render, input is capture.
win::DataFlow data_flow_of(core::AudioDirection direction);

// The endpoint with that id, which must be active; any other state is the refusal.
engine::PlatformResult<std::unique_ptr<win::MmDevice>> audio_device_by_id(const Systems& systems,
                                                                          std::string_view id);
// The volume control of an active endpoint of that data flow; an endpoint of the other flow is the
// refusal.
engine::PlatformResult<std::unique_ptr<win::AudioEndpointVolume>> audio_endpoint_volume(
    const Systems& systems, std::string_view id, win::DataFlow flow);
// The three default endpoint ids of a data flow. A direction without a default is the device error;
// an id that is not well-formed UTF-16 is empty text.
engine::PlatformResult<AudioRoles> read_default_audio_roles(const Systems& systems, win::DataFlow flow);
// Active outputs, then active microphones, in enumeration order; `kind` "output" or "microphone" keeps
// one of them, any other text gives an empty list.
engine::PlatformResult<std::vector<engine::DeviceInfo>> list_audio_endpoints(
    const Systems& systems, std::optional<std::string_view> kind);
// Whether Windows knows an endpoint with that id and it is active.
engine::PlatformResult<bool> audio_endpoint_connected(const Systems& systems, std::string_view id);
// The endpoint-policy object through which defaults are set; the device error when it cannot be made.
engine::PlatformResult<std::unique_ptr<win::PolicyConfig>> create_policy_config(const Systems& systems);
// SetDefaultEndpoint for one role; a failure is the device error.
engine::PlatformResult<void> set_default_endpoint(const win::PolicyConfig& policy, std::string_view id,
                                                  win::Role role);
// Sets the first `count` roles back to `previous`, in role order, whatever each call answers.
void put_back_roles(const win::PolicyConfig& policy, std::span<const std::string> previous,
                    std::size_t count);

// Makes `b` the default of every role when the multimedia default is `a`, else `a`; reads the roles
// back and puts the previous ones back when anything failed. The error's operation says whether
// that worked.
engine::PlatformResult<void> switch_audio_device(const Systems& systems,
                                                 const core::ToggleAudioDevice& toggle);

}  // namespace ostrel::platform
