/*
 * Splits, compares and joins Windows-style paths purely as text, with either separator accepted.
 * The functions that take a path apart return views into the caller's string, so that string must
 * outlive the results; joining builds a new string. Name and parent lookups first strip trailing
 * separators, which reduces "C:\" to "C:", and the drive check then recognises a bare drive.
 * Comparison works on the split parts, and the extension is taken from the file name.
 */
#include "ostrel-platform-windows/path_text.hpp"

#include "ostrel-core/text/ascii.hpp"

namespace ostrel::platform {
namespace {

constexpr bool is_separator(char c) { return c == '\\' || c == '/'; }

// Strips roots as well: "/" becomes empty and "C:\" becomes "C:". Callers that need the root's
// separator have to put it back.
std::string_view without_trailing_separators(std::string_view path) {
    while (!path.empty() && is_separator(path.back())) path.remove_suffix(1);
    return path;
}

bool is_drive(std::string_view part) {
    return part.size() == 2 && core::is_ascii_letter(part[0]) && part[1] == ':';
}

}  // namespace

std::vector<std::string_view> path_components(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Runs one step past the last character so that the end of the text closes the final part: for
    // "a/b", i = 3 adds "b".
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !is_separator(path[i])) continue;
        const std::string_view part = path.substr(start, i - start);
        // ".." is kept as a part and not resolved, so "a\..\b" yields three parts.
        if (!part.empty() && part != ".") parts.push_back(part);
        start = i + 1;
    }
    return parts;
}

bool same_path(std::string_view a, std::string_view b) {
    // The split drops a leading separator, so "\Docs\a" and "Docs\a" would give equal parts;
    // rootedness has to be compared separately.
    const bool rooted_a = !a.empty() && is_separator(a.front());
    const bool rooted_b = !b.empty() && is_separator(b.front());
    if (rooted_a != rooted_b) return false;
    const auto parts_a = path_components(a);
    const auto parts_b = path_components(b);
    if (parts_a.size() != parts_b.size()) return false;
    for (std::size_t i = 0; i < parts_a.size(); ++i) {
        // Windows takes "c:" and "C:" for the same drive.
        const bool drives = i == 0 && is_drive(parts_a[i]) && is_drive(parts_b[i]);
        // Case is ignored for a leading drive alone; other parts must match exactly, so "A.txt"
        // and "a.txt" differ.
        if (drives ? !core::equals_ascii_ci(parts_a[i], parts_b[i]) : parts_a[i] != parts_b[i]) return false;
    }
    return true;
}

std::optional<std::string_view> file_name_of(std::string_view path) {
    path = without_trailing_separators(path);
    const std::size_t slash = path.find_last_of("\\/");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == "." || name == ".." || is_drive(name)) return std::nullopt;
    return name;
}

std::optional<std::string_view> parent_of(std::string_view path) {
    path = without_trailing_separators(path);
    const std::size_t slash = path.find_last_of("\\/");
    // "C:\" arrives here as "C:", which holds no separator, so a drive root has no parent.
    if (slash == std::string_view::npos || slash + 1 == path.size()) return std::nullopt;
    std::string_view folder = path.substr(0, slash);
    // The root keeps its separator: the parent of "C:\a" is "C:\", of "/a" it is "/".
    if (folder.empty() || is_drive(folder)) return path.substr(0, slash + 1);
    // Doubled separators leave one behind: the folder cut from "C:\Docs\\a" is "C:\Docs\", which
    // becomes "C:\Docs".
    return without_trailing_separators(folder);
}

std::string join_path(std::string_view folder, std::string_view name) {
    std::string joined(folder);
    if (!joined.empty() && !is_separator(joined.back())) {
        // A forward slash is chosen when the folder holds "/" and no "\"; a folder with both, or
        // with neither such as "Docs", gets a backslash.
        const bool forward =
            folder.find('/') != std::string_view::npos && folder.find('\\') == std::string_view::npos;
        joined += forward ? '/' : '\\';
    }
    joined += name;
    return joined;
}

std::optional<std::string_view> extension_of(std::string_view path) {
    const auto name = file_name_of(path);
    if (!name) return std::nullopt;
    const std::size_t dot = name->rfind('.');
    // A dot in first place marks a name such as ".profile", not an extension. A dot in last place
    // gives an empty extension, which differs from none: "b." yields "".
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    return name->substr(dot + 1);
}

}  // namespace ostrel::platform
