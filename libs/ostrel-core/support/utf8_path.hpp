#pragma once
// Paths to and from UTF-8 text. A std::filesystem::path made from a std::string takes the bytes in the
// system's narrow encoding, which on Windows is the ANSI code page, not UTF-8: every path built from
// text goes through here, so a folder named in Korean round-trips on every system.
#include <filesystem>
#include <string>
#include <string_view>

namespace ostrel::core {

std::filesystem::path path_from_utf8(std::string_view utf8);
std::string path_to_utf8(const std::filesystem::path& path);

}  // namespace ostrel::core
