#pragma once
// The limits of each action kind's parameters, and the two device checks that the engine and the
// platform layer also call before they touch a device.
#include <cstdint>
#include <string_view>

#include "ostrel-core/model/action.hpp"
#include "ostrel-core/validation/validation_error.hpp"

namespace ostrel::core {

// `index` is the action's 0-based place in the list under validation; every error with an index
// carries it.
[[nodiscard]] ValidationResult validate_action(std::uint64_t index, const Action& action);

// `a` and `b` are well-formed device ids (not blank, at most 512 bytes, no control character) that differ.
bool validate_toggle_audio_device(const ToggleAudioDevice& params);

// The value fits the setting, and every device id is 1 to 512 bytes without a control character.
bool validate_set_device(const SetDevice& params);

// `TextTooLong` when `text` has more than `limit` characters.
[[nodiscard]] ValidationResult check_text_chars(std::uint64_t index, std::string_view text,
                                                std::uint64_t limit);

}  // namespace ostrel::core
