#pragma once
// The parameters of the actions that press a key chord, place windows, copy or type a text and show a
// notice, with the key chord, window preset, placement and text source they are built from.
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

enum class Modifier { Ctrl, Alt, Shift, Win };
inline constexpr auto kModifierNames = std::to_array<std::string_view>({"ctrl", "alt", "shift", "win"});
OSTREL_NAME_TABLE(Modifier, kModifierNames);

struct KeyChord {
    std::vector<Modifier> modifiers;  // held in the order given; may be empty
    std::string key;                  // the name of the main key
    bool operator==(const KeyChord&) const = default;
};

// A place on a monitor; the rectangle it stands for is the platform layer's.
enum class WindowPreset { Full, LeftHalf, RightHalf, TopLeft, TopRight, BottomLeft, BottomRight };
inline constexpr auto kWindowPresetNames = std::to_array<std::string_view>(
    {"full", "left_half", "right_half", "top_left", "top_right", "bottom_left", "bottom_right"});
OSTREL_NAME_TABLE(WindowPreset, kWindowPresetNames);

// Where one app's window goes back to, with the numbers a mode remembers.
struct WindowPlacement {
    AppRef app;
    std::uint8_t monitor = 0;  // by its number in the platform layer's count
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool maximized = false;
    bool operator==(const WindowPlacement&) const = default;
};

// Where typed text comes from. Fixed comes first here, unlike the document and link sources.
namespace text_source {
struct Fixed {
    std::string text;
    bool operator==(const Fixed&) const = default;
};
struct Input {
    bool operator==(const Input&) const = default;
};
}  // namespace text_source
using TextSource = std::variant<text_source::Fixed, text_source::Input>;
inline constexpr auto kTextSourceNames = std::to_array<std::string_view>({"fixed", "input"});
OSTREL_UNION_NAME_TABLE(TextSource, "mode", kTextSourceNames);

struct SendHotkeyParams {
    KeyChord chord;
    bool operator==(const SendHotkeyParams&) const = default;
};

struct ArrangeWindowParams {
    AppRef target;  // the app whose window is placed
    WindowPreset preset = WindowPreset::Full;
    std::optional<std::uint8_t> monitor;  // none when not chosen
    bool operator==(const ArrangeWindowParams&) const = default;
};

struct ArrangeWindowsParams {
    std::vector<WindowPlacement> windows;
    bool operator==(const ArrangeWindowsParams&) const = default;
};

struct CopyTextParams {
    std::string text;  // put on the clipboard
    bool operator==(const CopyTextParams&) const = default;
};

struct NotifyParams {
    std::string title;
    std::string message;
    bool operator==(const NotifyParams&) const = default;
};

// The text `type_text` types: fixed, or the run's input. Its JSON has two forms (`{"text": …}` for a
// fixed text, `{"source": …}`); the record itself holds only the source.
struct TypeTextParams {
    TextSource source;
    bool operator==(const TypeTextParams&) const = default;
};

}  // namespace ostrel::core
