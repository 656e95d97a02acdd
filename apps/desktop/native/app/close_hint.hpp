#pragma once
// The one-time hint, shown when the home window is first closed, that the program keeps running in the
// background.
#include <string_view>

#include "ostrel-storage/database.hpp"

namespace ostrel::desktop {

inline constexpr std::string_view kCloseHintShownKey = "close_hint_shown";

// True the first time: marks the hint shown ("1") and answers true. Any stored value counts as shown.
// A library that cannot be read or written still shows the hint, rather than never showing it. The
// caller holds the `storage` lock.
bool take_close_hint(storage::Database& db);

}  // namespace ostrel::desktop
