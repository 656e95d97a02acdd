#pragma once
// The events the library's changes announce to every window.
#include <string_view>

namespace ostrel::desktop::library {

// Both without payload ("null").
inline constexpr std::string_view kLibraryChangedEvent = "ostrel://library-changed";
inline constexpr std::string_view kButtonAppearancesChangedEvent = "ostrel://button-appearances-changed";
// With the mode that is on, or null.
inline constexpr std::string_view kModeStateChangedEvent = "mode-state-changed";

}  // namespace ostrel::desktop::library
