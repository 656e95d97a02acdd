#pragma once
// The quick-access bar's options and the app hotkeys' state, with their JSON forms.
//
// QuickbarOptions {"size":n,"position_locked":b}: stored under `quickbar_options_v1`, the `options`
// argument of `set_quickbar_options`, the replies of get/set_quickbar_options and the payload of
// `ostrel://quickbar-options`. Both fields have defaults, so {} and [] read as size 40, not locked;
// an unknown key is refused, and so is a key given twice in a settings text (an argument object has
// kept the later value by the time it is read).
//
// HotkeyState {"keys":…,"error":…}: the reply of get/set_pad_hotkey and get/set_bar_hotkey; both
// members always written, null when absent.
#include <cstdint>
#include <optional>
#include <string>

#include "ostrel-core/json/record.hpp"

namespace ostrel::desktop {

struct QuickbarOptions {
    static constexpr std::uint8_t kDefaultSize = 40;
    std::uint8_t size = kDefaultSize;  // pixels: 32 small, 40 normal, 48 large; the bar checks the set
    bool position_locked = false;
    friend bool operator==(const QuickbarOptions&, const QuickbarOptions&) = default;
};

struct HotkeyState {
    std::optional<std::string> keys;   // the chord in force as stored, "Alt+Space"
    std::optional<std::string> error;  // the last registration failure
    friend bool operator==(const HotkeyState&, const HotkeyState&) = default;
};

}  // namespace ostrel::desktop

namespace ostrel::core::json {

inline constexpr auto kQuickbarOptionsJson = record<desktop::QuickbarOptions>(
    "struct QuickbarOptions",
    defaulted_field<&desktop::QuickbarOptions::size, desktop::QuickbarOptions::kDefaultSize>("size"),
    defaulted_field<&desktop::QuickbarOptions::position_locked>("position_locked"));
template <>
struct JsonCodec<desktop::QuickbarOptions> : RecordCodec<kQuickbarOptionsJson> {};

inline constexpr auto kHotkeyStateJson =
    record<desktop::HotkeyState>("struct HotkeyState", optional_field<&desktop::HotkeyState::keys>("keys"),
                                 optional_field<&desktop::HotkeyState::error>("error"));
template <>
struct JsonCodec<desktop::HotkeyState> : RecordCodec<kHotkeyStateJson> {};

}  // namespace ostrel::core::json
