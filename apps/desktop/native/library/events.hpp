#pragma once
// The events the library's changes announce to every window.
#include <string_view>

namespace ostrel::desktop::library {

// Without payload ("null"); button-appearances-changed is runs/appearances.hpp's.
inline constexpr std::string_view kLibraryChangedEvent = "ostrel://library-changed";
// With the mode that is on, or null.
inline constexpr std::string_view kModeStateChangedEvent = "mode-state-changed";

}  // namespace ostrel::desktop::library
