#pragma once
// Paths as Windows writes them, taken apart as text: either separator, a drive letter with its colon,
// no look at any file system. The platform logic joins and compares the paths a skill names this way,
// so the same rules hold on every system.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel::platform {

// The parts between separators, leaving out empty parts and "." (neither changes what is named).
std::vector<std::string_view> path_components(std::string_view path);

// Both name the same path part by part: both rooted or neither, the same parts in the same order, a
// drive letter in either case.
bool same_path(std::string_view a, std::string_view b);

// The last part; none for a path that ends at a drive ("C:"), at "." or "..", or has no part at all.
std::optional<std::string_view> file_name_of(std::string_view path);

// The folder a path's last part sits in ("C:\" for "C:\a.txt"); none when nothing comes before it.
std::optional<std::string_view> parent_of(std::string_view path);

// The folder and a name with one separator between: the one the folder already uses.
std::string join_path(std::string_view folder, std::string_view name);

// What follows the last dot of the file name, when the dot is not its first character.
std::optional<std::string_view> extension_of(std::string_view path);

}  // namespace ostrel::platform
