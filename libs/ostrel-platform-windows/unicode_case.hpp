#pragma once
// Full Unicode lower-casing (the root locale's, so "İ" becomes "i̇" and "ẞ" becomes "ß"), for the
// names that apps and windows are matched and sorted by.
#include <string>
#include <string_view>

namespace ostrel::platform {

// Ill-formed UTF-8 is lower-cased as U+FFFD.
std::string lower_case(std::string_view utf8);

}  // namespace ostrel::platform
