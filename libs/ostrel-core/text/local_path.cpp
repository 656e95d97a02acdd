/*
 * Judges a path from its text alone, without touching the file system. The drive prefix and length
 * are settled first, then one pass checks characters and the parts between separators.
 */
#include "ostrel-core/text/local_path.hpp"

#include "ostrel-core/text/ascii.hpp"
#include "ostrel-core/text/unicode.hpp"

namespace ostrel::core {
namespace {
// C:\a is the shortest path that passes; the bare root has three bytes. The minimum also makes the
// reads of path[0] to path[2] valid.
constexpr std::size_t kMinPathBytes = 4;
constexpr std::size_t kMaxPathBytes = 4096;

constexpr bool is_separator(char c) { return c == '\\' || c == '/'; }

constexpr bool is_forbidden_path_char(char c) {
    return c == '"' || c == '*' || c == '<' || c == '>' || c == '?' || c == '|';
}

bool is_acceptable_part(std::string_view part) {
    if (part.empty()) return true;  // a doubled or trailing separator
    if (part == "..") return false;
    // Only the end of a part matters, so "." is refused here while ".git" passes.
    return part.back() != '.' && part.back() != ' ';
}
}  // namespace

bool is_local_path(std::string_view path) {
    if (path.size() < kMinPathBytes || path.size() > kMaxPathBytes) return false;
    if (!is_ascii_letter(path[0]) || path[1] != ':' || !is_separator(path[2])) return false;
    if (has_control_character(path)) return false;

    std::size_t part_start = 0;
    // Runs one step past the last character so that the final part is judged like the others; the
    // size is compared first, so path[i] is not read there.
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || is_separator(path[i])) {
            if (!is_acceptable_part(path.substr(part_start, i - part_start))) return false;
            part_start = i + 1;
            continue;
        }
        const char c = path[i];
        if ((c == ':' && i != 1) || is_forbidden_path_char(c)) return false;
    }
    return true;
}

bool is_local_pdf_path(std::string_view path) {
    return is_local_path(path) && ends_with_ascii_ci(path, ".pdf");
}

}  // namespace ostrel::core
