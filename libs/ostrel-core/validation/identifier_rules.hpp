#pragma once
// The small text rules that action and flow validation share.
#include <cstddef>
#include <string_view>

#include "ostrel-core/text/unicode.hpp"

namespace ostrel::core {

inline constexpr std::size_t kMaxDeviceIdBytes = 512;

// A device id or app binding as a device or storage hands it over: 1 to 512 bytes, no control
// character. Blankness is not tested.
inline bool is_well_formed_device_id(std::string_view id) {
    return !id.empty() && id.size() <= kMaxDeviceIdBytes && !has_control_character(id);
}

inline constexpr std::size_t kMaxFlowNameChars = 80;

// A slot id, slot name or remembered-settings name: not blank, at most 80 characters, no control
// character.
inline bool is_valid_flow_name(std::string_view name) {
    return !is_blank(name) && count_code_points(name) <= kMaxFlowNameChars && !has_control_character(name);
}

}  // namespace ostrel::core
