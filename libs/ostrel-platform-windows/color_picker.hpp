#pragma once
// The colour picker: the whole virtual screen frozen in a borderless topmost window, a label by the
// cursor with the colour under it, and a click (or Enter or Space) that copies the colour as "#RRGGBB".
// Esc, closing the window or two minutes without a choice cancel. The window and its message loop run
// on the calling thread until the picker ends.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "ostrel-core/text/text_row.hpp"
#include "ostrel-engine/platform_ops.hpp"
#include "ostrel-platform-windows/capture.hpp"
#include "ostrel-platform-windows/systems.hpp"

namespace ostrel::platform {

inline constexpr std::u16string_view kColourPickerClass = u"OstrelColorPicker";
inline constexpr std::chrono::seconds kColourPickerDeadline{120};
inline constexpr std::uint32_t kColourPickerTimerMs = 100;

// The texts the picker shows in the interface language: the window title and the label's hint.
inline constexpr core::TextRow kPickerTitle{"platform.picker_title", "색 고르기 — 클릭하여 복사, Esc로 취소",
                                            "Pick a color — click to copy, Esc to cancel"};
inline constexpr core::TextRow kPickerHint{"platform.picker_hint", "클릭: 복사 · Esc: 취소",
                                           "Click: copy · Esc: cancel"};

// The label: 310 × 40 pixels, 20 right of and 24 below the cursor, kept 320 from the right edge and 46
// from the bottom.
inline constexpr std::int32_t kLabelWidth = 310;
inline constexpr std::int32_t kLabelHeight = 40;

// One picker run, shared by `pick_colour` and the window procedure through the window's user data.
struct ColourPickerState {
    const Systems* systems = nullptr;
    ScreenImage snapshot{};
    std::optional<std::string> picked{};
    win::Point cursor{};  // in the window's client coordinates, which are the snapshot's
    bool done = false;
};

// The interface language of the picker's texts; the program sets it at start-up and on every change
// of its interface language.
void set_english_ui(bool english);
bool english_ui();

// "#" and the red, green and blue of the snapshot's pixel under the cursor (clamped into the image).
std::string colour_at_cursor(const ColourPickerState& state);
// Where the label is drawn for the state's cursor.
win::Rect label_box(const ColourPickerState& state);

std::intptr_t colour_picker_proc(const win::UiSystem& ui, win::Hwnd window, std::uint32_t message,
                                 std::uint64_t wparam, std::int64_t lparam);

// Runs the picker and puts the colour chosen on the clipboard; `Cancelled` when none was.
engine::PlatformResult<void> pick_colour(const Systems& systems);

}  // namespace ostrel::platform
