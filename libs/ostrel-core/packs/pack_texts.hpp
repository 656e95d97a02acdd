#pragma once
// The stored texts of the three built-in packs: one read-only text holding three pretty-printed JSON
// documents back to back, device-basics, browser-basics and windows-basics, each followed by one line
// feed. They are program data, generated once from the template tables by scripts/make-pack-texts.
#include <string_view>

namespace ostrel::core {

std::string_view builtin_pack_texts();  // all three
std::string_view device_basics_pack_text();
std::string_view browser_basics_pack_text();
std::string_view windows_basics_pack_text();

}  // namespace ostrel::core
