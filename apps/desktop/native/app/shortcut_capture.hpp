#pragma once
// Ending a key capture from the outside: the window that ran it lost the person's attention.
#include <string_view>

#include "app/app.hpp"

namespace ostrel::desktop {

inline constexpr std::string_view kShortcutCaptureCancelledEvent = "ostrel://shortcut-capture-cancelled";

// {"window":…,"session":…}
std::string shortcut_capture_json(const ShortcutCapture& capture);

// Takes the capture the window `label` runs (starting the quiet period) and, when its window still
// exists, tells every window it was cancelled.
void cancel_shortcut_capture(const App& app, std::string_view label);

}  // namespace ostrel::desktop
