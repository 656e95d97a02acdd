/*
 * Parses the untrusted text of an HTTP request: its target, its query and its Cookie header. Path
 * and parameter values go through one percent decoder, which makes a single pass and gives nothing
 * for a broken escape. The functions share no state, and those that return a view point into the
 * caller's text, which must outlive the result.
 */
#include "shell/web_access.hpp"

namespace ostrel::desktop::shell {
namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> percent_decode(std::string_view text, bool plus_is_space) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // Both digits must be inside the text: in "/a%2" the percent is at 2 and the size is
            // 4, so 2 + 2 >= 4 refuses it.
            if (i + 2 >= text.size()) return std::nullopt;
            const int hi = hex_value(text[i + 1]);
            const int lo = hex_value(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            // Steps over the two digits. Output is not scanned again, so "%252e" becomes the text
            // "%2e" and not a dot.
            i += 2;
        } else if (c == '+' && plus_is_space) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::optional<std::string> decode_request_path(std::string_view target) {
    const std::string_view raw = target.substr(0, target.find('?'));
    if (!raw.starts_with('/')) return std::nullopt;
    auto path = percent_decode(raw, false);
    if (!path) return std::nullopt;
    // Looked for after decoding, so "%00" and "%5c" are caught as well as the raw characters.
    if (path->find('\0') != std::string::npos || path->find('\\') != std::string::npos) return std::nullopt;
    // Segment by segment, so "/a..b" stays a name while "/..", "/a/../b" and "/a/.." are refused.
    std::string_view rest(*path);
    while (!rest.empty()) {
        // Here rest starts with a slash: the path does, and each round stops at the next one.
        // "/a/.." gives "a", then "..", which is refused.
        rest.remove_prefix(1);
        const auto next = rest.find('/');
        const std::string_view segment = rest.substr(0, next);
        if (segment == "..") return std::nullopt;
        if (next == std::string_view::npos) break;
        rest.remove_prefix(next);
    }
    return path;
}

std::string_view request_query(std::string_view target) {
    const auto q = target.find('?');
    return q == std::string_view::npos ? std::string_view{} : target.substr(q + 1);
}

std::optional<std::string> query_parameter(std::string_view query, std::string_view name) {
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const auto eq = pair.find('=');
        if (pair.substr(0, eq) == name) {
            // Needed before the substr below: npos + 1 wraps to 0, which would return the name as
            // its own value.
            if (eq == std::string_view::npos) return std::string();
            return percent_decode(pair.substr(eq + 1), true);
        }
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return std::nullopt;
}

std::optional<std::string_view> cookie_value(std::string_view header, std::string_view name) {
    while (!header.empty()) {
        const auto semi = header.find(';');
        std::string_view pair = header.substr(0, semi);
        while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
        const auto eq = pair.find('=');
        // A piece without "=" is skipped. The value is returned as written, neither decoded nor
        // trimmed.
        if (eq != std::string_view::npos && pair.substr(0, eq) == name) return pair.substr(eq + 1);
        if (semi == std::string_view::npos) break;
        header.remove_prefix(semi + 1);
    }
    return std::nullopt;
}

bool constant_time_equal(std::string_view a, std::string_view b) {
    // The token's length is no secret (every launch makes one of the same size); its bytes are.
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    // Differences are gathered with OR, so a later equal byte cannot clear an earlier mismatch.
    for (std::size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
    return diff == 0;
}

}  // namespace ostrel::desktop::shell
