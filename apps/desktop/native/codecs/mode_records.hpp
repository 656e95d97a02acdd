#pragma once
// The mode that is on and the mode being switched, as the modes keep them in their two slots
// (runs/modes.hpp) and as the pages read them (the replies of get_active_mode and get_mode_transition, the
// events mode-state-changed and mode-transition; an empty slot is null).
//
// ActiveMode {"id","name","state"[,"error"]}: `error` is left out when the mode has none.
// ModeTransition {"id","name","phase","finished","error"}: `error` is always written, null when none.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ostrel-core/json/names.hpp"
#include "ostrel-core/json/record.hpp"

namespace ostrel::desktop {

enum class ActiveModeState : std::uint8_t { Active, NeedsAttention };
inline constexpr std::array<std::string_view, 2> kActiveModeStateNames{"active", "needs_attention"};

// The mode that is on. What it will put back when it is turned off joins with mode switching.
struct ActiveMode {
    std::string id;  // the mode's skill id
    std::string name;
    ActiveModeState state = ActiveModeState::Active;
    std::optional<std::string> error;
    friend bool operator==(const ActiveMode&, const ActiveMode&) = default;
};

// A mode being turned on (applying) or off (restoring).
enum class ModeTransitionPhase : std::uint8_t { Applying, Restoring };
inline constexpr std::array<std::string_view, 2> kModeTransitionPhaseNames{"applying", "restoring"};

struct ModeTransition {
    std::string id;
    std::string name;
    ModeTransitionPhase phase = ModeTransitionPhase::Applying;
    bool finished = false;
    std::optional<std::string> error;
    friend bool operator==(const ModeTransition&, const ModeTransition&) = default;
};

}  // namespace ostrel::desktop

namespace ostrel::core::json {

template <>
struct JsonCodec<desktop::ActiveModeState>
    : PlainNameCodec<desktop::ActiveModeState, desktop::kActiveModeStateNames> {};
template <>
struct JsonCodec<desktop::ModeTransitionPhase>
    : PlainNameCodec<desktop::ModeTransitionPhase, desktop::kModeTransitionPhaseNames> {};

inline constexpr auto kActiveModeJson = record<desktop::ActiveMode>(
    "struct ActiveMode", field<&desktop::ActiveMode::id>("id"), field<&desktop::ActiveMode::name>("name"),
    field<&desktop::ActiveMode::state>("state"),
    optional_field<&desktop::ActiveMode::error>("error").omit_if_none());
template <>
struct JsonCodec<desktop::ActiveMode> : RecordCodec<kActiveModeJson> {};

inline constexpr auto kModeTransitionJson = record<desktop::ModeTransition>(
    "struct ModeTransition", field<&desktop::ModeTransition::id>("id"),
    field<&desktop::ModeTransition::name>("name"), field<&desktop::ModeTransition::phase>("phase"),
    field<&desktop::ModeTransition::finished>("finished"),
    optional_field<&desktop::ModeTransition::error>("error"));
template <>
struct JsonCodec<desktop::ModeTransition> : RecordCodec<kModeTransitionJson> {};

}  // namespace ostrel::core::json
