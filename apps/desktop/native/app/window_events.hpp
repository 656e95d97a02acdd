#pragma once
// The one handler of every window event. It keeps the program alive when a close button is pressed,
// handing the decision to the page; tells a floating surface that the person turned elsewhere; stops
// a key capture whose window lost the person's attention; and sets the home window's icons again when
// its scale changes. It runs on the main thread and never fails: every error on its way is dropped.
#include <string_view>

#include "app/app.hpp"
#include "surfaces/surfaces.hpp"

namespace ostrel::desktop {

inline constexpr std::string_view kMainCloseRequestedEvent = "ostrel://main-close-requested";

void on_window_event(const App& app, std::string_view label, shell::WindowEvent& event);

}  // namespace ostrel::desktop
