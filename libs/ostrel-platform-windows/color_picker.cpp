/*
 * Freezes the virtual screen into a snapshot, shows it in a popup window and turns the pixel the
 * user chooses into clipboard text. `pick_colour` owns the run: its state lives on its own stack,
 * and the window procedure reaches it through a pointer in the window's user data. The procedure
 * only updates the cursor, the choice and the done flag, and the loop in `pick_colour` reads that
 * flag after each message. The window must be destroyed before `pick_colour` returns, because the
 * pointer dies with the state.
 */
#include "ostrel-platform-windows/color_picker.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>

#include "ostrel-core/support/try.hpp"
#include "ostrel-platform-windows/handoff.hpp"
#include "ostrel-platform-windows/utf16.hpp"

namespace ostrel::platform {
namespace {

namespace pe = engine::platform_error;
namespace op = engine::operation_text;

constexpr std::uint64_t kTimerId = 1;
constexpr std::int32_t kLabelOffsetX = 20;
constexpr std::int32_t kLabelOffsetY = 24;
// Both margins exceed the label's size, 310 by 40, so a label pushed back by them ends 10 pixels
// before the right edge and 6 before the bottom.
constexpr std::int32_t kLabelRightMargin = 320;
constexpr std::int32_t kLabelBottomMargin = 46;
constexpr std::int32_t kTextInsetX = 12;
constexpr std::int32_t kTextInsetY = 10;
constexpr win::ColorRef kLabelBackground = win::rgb(38, 38, 38);
constexpr win::ColorRef kLabelText = win::rgb(255, 255, 255);

// Atomic, so the language may be set on one thread while a picker paints on another.
std::atomic<bool> english_flag{false};

// A text of the picker's in the interface language, in the form the window functions take.
std::u16string picker_text(const core::TextRow& row) {
    // The flag is read at each call, so the hint follows a change at the next paint, while the
    // title is fixed when the window is created.
    return to_utf16(english_ui() ? row.english : row.korean);
}

std::unexpected<engine::PlatformError> picker_unsupported() {
    return std::unexpected(engine::PlatformError(pe::NotSupported{std::string(op::kPickColor)}));
}

// Clamped into `low … high`, with a range that is never empty.
std::int32_t clamp_into(std::int64_t value, std::int64_t low, std::int64_t high) {
    // `std::clamp` is undefined when high is below low, so high is raised first: 0 … -240 becomes
    // 0 … 0 and gives 0. The 64-bit inputs let callers add offsets without overflow.
    return static_cast<std::int32_t>(std::clamp(value, low, std::max(low, high)));
}

void paint(const Systems& systems, win::Hwnd window, const ColourPickerState& state) {
    const win::GdiSystem& gdi = systems.gdi;
    const auto dc = systems.ui.begin_paint(window);
    if (!dc) return;
    const ScreenImage& image = state.snapshot;
    // A positive height declares the rows bottom-up, the order `colour_at_cursor` also assumes.
    // Changing one without the other would show one pixel and report another.
    const win::BitmapInfoHeader header{.width = static_cast<std::int32_t>(image.width),
                                       .height = static_cast<std::int32_t>(image.height)};
    (void)gdi.set_di_bits_to_device(*dc, 0, 0, image.width, image.height, 0, 0, 0, image.height, image.pixels,
                                    header, win::kDibRgbColors);
    // The label is drawn after the snapshot, and its text after its background, since each covers
    // what lies below it.
    const win::Rect box = label_box(state);
    if (const auto brush = gdi.create_solid_brush(kLabelBackground)) {
        (void)gdi.fill_rect(*dc, box, *brush);
        (void)gdi.delete_object(*brush);
    }
    const std::u16string text = to_utf16(colour_at_cursor(state)) + u"   " + picker_text(kPickerHint);
    (void)gdi.set_text_color(*dc, kLabelText);
    (void)gdi.set_bk_mode(*dc, win::kTransparent);
    (void)gdi.text_out(*dc, box.left + kTextInsetX, box.top + kTextInsetY, text);
    (void)systems.ui.end_paint(window, *dc);
}

}  // namespace

void set_english_ui(bool english) { english_flag.store(english); }
bool english_ui() { return english_flag.load(); }

std::string colour_at_cursor(const ColourPickerState& state) {
    const ScreenImage& image = state.snapshot;
    // Also keeps the unsigned `height - 1` below from wrapping around on an empty image.
    if (image.width == 0 || image.height == 0) return "#000000";
    const std::int64_t x = clamp_into(state.cursor.x, 0, std::int64_t{image.width} - 1);
    const std::int64_t y = clamp_into(state.cursor.y, 0, std::int64_t{image.height} - 1);
    // The snapshot's rows run from the bottom.
    const std::size_t row = static_cast<std::size_t>(image.height - 1 - y);
    // Four bytes a pixel with no padding between rows. In an 80 by 30 image, cursor (55, 15) gives
    // row 30 - 1 - 15 = 14 and offset (14 * 80 + 55) * 4 = 4700.
    const std::size_t at = (row * image.width + static_cast<std::size_t>(x)) * 4;
    // The bytes lie in the order blue, green, red, so they are read backwards.
    return fmt::format("#{:02X}{:02X}{:02X}", image.pixels[at + 2], image.pixels[at + 1], image.pixels[at]);
}

win::Rect label_box(const ColourPickerState& state) {
    // On a screen 1920 wide, a cursor at x = 1919 asks for 1939 and gets 1920 - 320 = 1600.
    const std::int32_t left = clamp_into(std::int64_t{state.cursor.x} + kLabelOffsetX, 0,
                                         std::int64_t{state.snapshot.width} - kLabelRightMargin);
    const std::int32_t top = clamp_into(std::int64_t{state.cursor.y} + kLabelOffsetY, 0,
                                        std::int64_t{state.snapshot.height} - kLabelBottomMargin);
    return win::Rect{left, top, left + kLabelWidth, top + kLabelHeight};
}

std::intptr_t colour_picker_proc(const win::UiSystem& ui, win::Hwnd window, std::uint32_t message,
                                 std::uint64_t wparam, std::int64_t lparam) {
    // `lparam` is stored as it stands and read back as the state, so it must be the very pointer
    // given to `create_window`. The message then goes on to the default handling, which lets
    // creation continue.
    if (message == win::wm::kNcCreate)
        (void)ui.set_window_long_ptr(window, win::kGwlpUserData, static_cast<std::intptr_t>(lparam));
    auto* state = reinterpret_cast<ColourPickerState*>(ui.get_window_long_ptr(window, win::kGwlpUserData));
    // Windows sends some messages before `kNcCreate`, when no state is stored yet.
    if (state == nullptr) return ui.def_window_proc(window, message, wparam, lparam);
    switch (message) {
        case win::wm::kPaint:
            paint(*state->systems, window, *state);
            return 0;
        case win::wm::kMouseMove:
            // The repaint skips erasing the background, as the snapshot covers the whole window
            // anyway.
            state->cursor = win::lparam_point(lparam);
            (void)ui.invalidate_rect(window, false);
            return 0;
        case win::wm::kLButtonUp:
            // The click brings its own position, so it needs no mouse move before it.
            state->cursor = win::lparam_point(lparam);
            state->picked = colour_at_cursor(*state);
            state->done = true;
            return 0;
        case win::wm::kKeyDown:
            if (wparam == win::kVkReturn || wparam == win::kVkSpace) {
                state->picked = colour_at_cursor(*state);
                state->done = true;
                return 0;
            }
            if (wparam == win::kVkEscape) {
                // `picked` stays empty, which `pick_colour` reports as cancelled.
                state->done = true;
                return 0;
            }
            return ui.def_window_proc(window, message, wparam, lparam);
        case win::wm::kClose:
            // Destroyed by `pick_colour`, not here.
            state->done = true;
            return 0;
        default:
            return ui.def_window_proc(window, message, wparam, lparam);
    }
}

engine::PlatformResult<void> pick_colour(const Systems& systems) {
    const win::Rect screen = virtual_screen_rect(systems.gdi);
    ColourPickerState state{.systems = &systems};
    // Taken before the window exists, so the picker is not in its own picture, and a failed
    // capture returns with nothing to undo.
    OSTREL_TRY(snapshot, grab_screen_rect(systems.gdi, screen));
    state.snapshot = std::move(snapshot);
    if (const auto at = systems.ui.get_cursor_pos())
        state.cursor = win::Point{at->x - screen.left, at->y - screen.top};

    const win::UiSystem& ui = systems.ui;
    const auto cursor = ui.load_cursor(win::kIdcCross);
    if (!cursor) return picker_unsupported();
    // Registered on the first run and kept for the life of the process, so later runs find it there.
    (void)ui.register_class(win::WindowClass{kColourPickerClass, colour_picker_proc, *cursor});
    const auto window = ui.create_window(win::ex_style::kToolWindow | win::ex_style::kTopmost,
                                         kColourPickerClass, picker_text(kPickerTitle), win::kWsPopup, screen,
                                         reinterpret_cast<std::int64_t>(&state));
    if (!window) return picker_unsupported();
    (void)systems.windows.show_window(*window, win::ShowCommand::Show);
    // In front, so that Esc, Enter and Space reach it.
    (void)systems.windows.set_foreground_window(*window);
    // The timer only wakes the loop, so the deadline is noticed without any input.
    (void)ui.set_timer(*window, kTimerId, kColourPickerTimerMs);

    const auto deadline = systems.clock.now() + kColourPickerDeadline;
    win::Message message;
    while (!state.done && systems.clock.now() < deadline) {
        // Zero means a quit message and a negative value an error; both end the run without a
        // choice.
        if (ui.get_message(message, *window) <= 0) break;
        (void)ui.translate_message(message);
        (void)ui.dispatch_message(message);
    }
    (void)ui.kill_timer(*window, kTimerId);
    (void)ui.destroy_window(*window);

    if (!state.picked) return std::unexpected(engine::PlatformError(pe::Cancelled{}));
    return copy_text_to_clipboard(systems.clipboard, *state.picked);
}

}  // namespace ostrel::platform
