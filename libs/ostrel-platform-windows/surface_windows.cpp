/*
 * Reads and changes windows for the surfaces by passing calls to the window, surface, UI and
 * process families. Style changes read the current extended style first and write it back with
 * single bits changed, so the other bits survive. Most setters discard the result of the Windows
 * call; those that return a value say so through it.
 */
#include "ostrel-platform-windows/surface_windows.hpp"

#include "ostrel-platform-windows/layout.hpp"

namespace ostrel::platform {
namespace {

// Windows lets the mouse through to windows below when both bits are set, so they are added,
// tested and removed together.
constexpr std::uint32_t kClickThrough = win::ex_style::kLayered | win::ex_style::kTransparent;

}  // namespace

std::optional<win::Point> SurfaceWindows::cursor() const { return ui_.get_cursor_pos(); }

std::uint32_t SurfaceWindows::mouse_buttons() const {
    // The high bit tells whether the key is down now; the other bits of the state are ignored.
    const auto down = [&](std::int32_t key) { return (surfaces_.async_key_state(key) & 0x8000) != 0; };
    std::uint32_t buttons = 0;
    if (down(win::kVkLButton)) buttons |= mouse::kLeft;
    if (down(win::kVkRButton)) buttons |= mouse::kRight;
    if (down(win::kVkMButton)) buttons |= mouse::kMiddle;
    return buttons;
}

std::optional<win::Hwnd> SurfaceWindows::root_window_at(win::Point point) const {
    const auto window = surfaces_.window_from_point(point);
    if (!window) return std::nullopt;
    // The window under a point may be a child control, so the answer is its top-level ancestor.
    return surfaces_.root_ancestor(*window);
}

std::optional<win::Rect> SurfaceWindows::window_rect(win::Hwnd window) const {
    return windows_.window_rect(window);
}

bool SurfaceWindows::is_visible(win::Hwnd window) const { return windows_.is_window_visible(window); }

std::optional<win::Hwnd> SurfaceWindows::foreground_window() const { return windows_.foreground_window(); }

bool SurfaceWindows::bring_to_front(win::Hwnd window) const { return windows_.set_foreground_window(window); }

bool SurfaceWindows::exists(win::Hwnd window) const { return windows_.is_window(window); }

// Returns whether a change was needed, not whether Windows accepted it.
bool SurfaceWindows::set_click_through(win::Hwnd window, bool through) const {
    const std::uint32_t style = windows_.ex_style(window);
    // Both bits must be present. A window with only the layered bit counts as not click-through,
    // so turning click-through off leaves that bit alone.
    const bool is_through = (style & kClickThrough) == kClickThrough;
    if (through && !is_through) {
        (void)surfaces_.set_ex_style(window, style | kClickThrough);
        return true;
    }
    if (!through && is_through) {
        (void)surfaces_.set_ex_style(window, style & ~kClickThrough);
        return true;
    }
    return false;
}

void SurfaceWindows::apply_tool_window_style(win::Hwnd window) const {
    const std::uint32_t style = windows_.ex_style(window);
    const std::uint32_t wanted = (style & ~win::ex_style::kAppWindow) | win::ex_style::kToolWindow;
    // Without this check, a window that already has the right style would be hidden and shown
    // again for nothing.
    if (wanted == style) return;
    // Windows takes a change of the taskbar's styles only while the window is hidden.
    const bool was_visible = windows_.show_window(window, win::ShowCommand::Hide);
    (void)surfaces_.set_ex_style(window, wanted);
    // The hide call reported whether the window was visible, so a hidden window stays hidden, and
    // a visible one comes back without taking the focus.
    if (was_visible) (void)windows_.show_window(window, win::ShowCommand::ShowNoActivate);
}

void SurfaceWindows::set_no_activate(win::Hwnd window) const {
    const std::uint32_t style = windows_.ex_style(window);
    if ((style & win::ex_style::kNoActivate) == 0)
        (void)surfaces_.set_ex_style(window, style | win::ex_style::kNoActivate);
}

void SurfaceWindows::clear_no_activate(win::Hwnd window) const {
    (void)surfaces_.set_ex_style(window, windows_.ex_style(window) & ~win::ex_style::kNoActivate);
}

void SurfaceWindows::clear_system_backdrop(win::Hwnd window) const {
    (void)surfaces_.set_system_backdrop(window, win::SystemBackdrop::None);
}

void SurfaceWindows::set_topmost(win::Hwnd window, bool topmost) const {
    // With these flags Windows ignores the zero position and size passed below and changes only
    // the stacking.
    constexpr std::uint32_t kKeepPlace = win::swp::kNoSize | win::swp::kNoMove | win::swp::kNoActivate;
    (void)windows_.set_window_pos(window, topmost ? win::kHwndTopmost : win::kHwndNoTopmost, 0, 0, 0, 0,
                                  kKeepPlace);
}

bool SurfaceWindows::set_window_bounds(win::Hwnd window, std::int32_t x, std::int32_t y, std::int32_t width,
                                       std::int32_t height) const {
    // The no-z-order flag makes Windows ignore the top-of-stack argument, so the window moves and
    // resizes at its present depth.
    return windows_
        .set_window_pos(window, win::kHwndTop, x, y, width, height,
                        win::swp::kNoActivate | win::swp::kNoZOrder)
        .has_value();
}

void SurfaceWindows::place_above_desktop(win::Hwnd window) const {
    // The namespace is needed because the member of the same name hides the free function that
    // does the work.
    platform::place_above_desktop(windows_, window);
}

bool SurfaceWindows::full_screen_in_front() const { return read_foreground_window(windows_); }

// No window, a zero handle, a window that is gone and a hidden one all give false, before the
// owner is looked up.
bool SurfaceWindows::is_other_program_window(std::optional<win::Hwnd> window) const {
    if (!window || *window == 0 || !windows_.is_window(*window) || !windows_.is_window_visible(*window))
        return false;
    // A cloaked window counts as visible to Windows though nothing of it is on screen. If the
    // cloaked state cannot be read, the window is treated as not cloaked.
    if (const auto cloaked = windows_.dwm_cloaked(*window); cloaked && *cloaked != 0) return false;
    return windows_.window_process_id(*window) != processes_.current_process_id();
}

}  // namespace ostrel::platform
