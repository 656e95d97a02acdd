#pragma once
// Typing text and pressing key chords in the window the person was working in. Clicking a button
// brings one of the program's own surfaces to the front, so the input window is brought back first;
// then everything goes out in one SendInput call, so no other input comes between its keys.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "ostrel-engine/platform_ops.hpp"
#include "ostrel-engine/texts.hpp"
#include "ostrel-platform-windows/systems.hpp"

namespace ostrel::platform {

// How long the input window may take to come back, and how often it is looked at meanwhile.
inline constexpr std::chrono::milliseconds kReturnTimeout{400};
inline constexpr std::chrono::milliseconds kReturnPollInterval{10};
// The display name of the window typed into, when it cannot be found.
inline constexpr std::string_view kInputTargetName = engine::operation_text::kInputTarget;

// Brings the window found by `find_target_window` to the foreground and waits until it is there.
engine::PlatformResult<void> return_to_target_window(const Systems& systems);

// The events for a text: Enter for a line feed, every other character as its UTF-16 units.
std::vector<win::KeyboardInput> text_inputs(std::string_view text);
engine::PlatformResult<void> send_text_input(const Systems& systems, std::string_view text);

// The virtual-key code of a key name (a letter, a digit, F1 to F24, or a named key), or none.
std::optional<std::uint16_t> key_code_for(std::string_view key);
// Modifiers down in order, the key down and up, the modifiers up in reverse order.
engine::PlatformResult<std::vector<win::KeyboardInput>> build_chord_inputs(const core::KeyChord& chord);
engine::PlatformResult<void> press_key_chord(const Systems& systems, const core::KeyChord& chord);
// `press_key_chord` without bringing a window back.
engine::PlatformResult<void> send_chord(const win::InputSystem& input, const core::KeyChord& chord);

}  // namespace ostrel::platform
