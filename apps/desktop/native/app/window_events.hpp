#pragma once
// The one handler of every window event. It keeps the program alive when a close button is pressed,
// handing the decision to the page; tells a floating surface that the person turned elsewhere; stops
// a key capture whose window lost the person's attention; and sets the home window's icons again when
// its scale changes. It runs on the main thread and never fails: every error on its way is dropped.
#include <string_view>

#include "app/home_window.hpp"
#include "shortcuts/shortcut_capture.hpp"
#include "surfaces/surfaces.hpp"

namespace ostrel::desktop {

inline constexpr std::string_view kMainCloseRequestedEvent = "ostrel://main-close-requested";

// It reaches the home window (through whose shell it reaches every window), the floating surfaces and
// the shortcut capture.
void on_window_event(const Home& home, const Surfaces& surfaces, ShortcutCaptureSlot& captures,
                     std::string_view label, shell::WindowEvent& event);

}  // namespace ostrel::desktop
