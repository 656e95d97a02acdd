/*
 * Turns what a browser reports about itself into checked records: the port file's text or the JSON
 * version answer becomes a port and path, and one target's JSON object becomes a captured tab.
 * Both endpoint parsers put an announced path through the same check, so a page's own endpoint is
 * refused. Input that breaks a rule gives an empty optional with no reason attached, so the caller
 * has to choose the error.
 */
#include "browser/devtools_records.hpp"

#include "ostrel-core/text/unicode.hpp"
#include "ostrel-core/text/web_address.hpp"

namespace ostrel::desktop::browser {
namespace {

using core::json::Value;

// Accepts decimal digits after at most one plus sign: "+9222" gives 9222, while "-1" and "++1"
// give none.
std::optional<std::uint16_t> parse_port(std::string_view line) {
    if (line.starts_with('+')) line.remove_prefix(1);
    if (line.empty()) return std::nullopt;
    std::uint32_t port = 0;
    for (char c : line) {
        if (c < '0' || c > '9') return std::nullopt;
        port = port * 10 + static_cast<std::uint32_t>(c - '0');
        // Checked after each digit, so the value never passes 655359 and a long run of digits
        // cannot wrap round into a valid port.
        if (port > 65535) return std::nullopt;
    }
    if (port == 0) return std::nullopt;
    return static_cast<std::uint16_t>(port);
}

bool is_path_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-';
}

// The browser's own endpoint, never a page's: exactly the browser path, or something under it.
bool is_browser_path(std::string_view path) {
    // The slash after the prefix matters: "/devtools/browser/ab-1" passes, "/devtools/browserx"
    // does not.
    const bool under = path == kDevToolsBrowserPath ||
                       (path.starts_with(kDevToolsBrowserPath) && path.size() > kDevToolsBrowserPath.size() &&
                        path[kDevToolsBrowserPath.size()] == '/');
    if (!under) return false;
    for (char c : path)
        if (!is_path_character(c)) return false;
    return true;
}

// The pointer refers into `object`, which must outlive it; a missing member and one of another
// kind both give null.
const std::string* string_member(const Value& object, std::string_view key) {
    const Value* member = object.find(key);
    return member && member->kind() == Value::Kind::String ? &member->as_string() : nullptr;
}

std::string clean_title(std::string_view title) {
    std::string out;
    std::size_t kept = 0;
    for (std::string_view rest = title; !rest.empty() && kept < kMaxCapturedTitleChars;) {
        auto decoded = core::decode_utf8(rest);
        if (!decoded) break;  // the JSON reader hands over valid UTF-8 only
        // Dropped control characters do not count towards the limit, which is in code points, not
        // bytes.
        if (!core::is_control_character(decoded->code_point)) {
            out.append(rest.substr(0, decoded->length));
            ++kept;
        }
        rest.remove_prefix(decoded->length);
    }
    return out;
}

}  // namespace

// Skips blank lines; the returned view points into the text the cursor walks, so that text must
// stay alive.
std::optional<std::string_view> LineCursor::next_trimmed_line() {
    while (!rest_.empty()) {
        std::string_view line = rest_;
        const std::size_t end = rest_.find('\n');
        if (end == std::string_view::npos) {
            rest_ = {};
        } else {
            line = rest_.substr(0, end);
            rest_.remove_prefix(end + 1);
            if (line.ends_with('\r')) line.remove_suffix(1);
        }
        line = core::trim_white_space(line);
        if (!line.empty()) return line;
    }
    return std::nullopt;
}

std::optional<DevToolsEndpoint> parse_devtools_port_file(std::string_view text) {
    LineCursor lines(text);
    auto port_line = lines.next_trimmed_line();
    if (!port_line) return std::nullopt;
    auto port = parse_port(*port_line);
    if (!port) return std::nullopt;
    auto path_line = lines.next_trimmed_line();
    // A file with only a port still names an endpoint, the bare browser path.
    if (!path_line) return DevToolsEndpoint{*port, std::string(kDevToolsBrowserPath)};
    if (!is_browser_path(*path_line)) return std::nullopt;
    return DevToolsEndpoint{*port, std::string(*path_line)};
}

std::optional<DevToolsEndpoint> parse_devtools_version_answer(std::string_view body, std::uint16_t port) {
    auto answer = core::json::parse_json_value(body);
    if (!answer || answer->kind() != Value::Kind::Object) return std::nullopt;
    const std::string* url = string_member(*answer, "webSocketDebuggerUrl");
    if (!url) return std::nullopt;
    const std::string origin = "ws://127.0.0.1:" + std::to_string(port);
    if (!url->starts_with(origin)) return std::nullopt;
    // The origin has no closing slash, so for port 922 an address with port 9222 also matches; the
    // rest then starts with "2/" and fails the path check.
    const std::string_view path = std::string_view(*url).substr(origin.size());
    if (!is_browser_path(path)) return std::nullopt;
    return DevToolsEndpoint{port, std::string(path)};
}

std::optional<CapturedTab> read_page_target(const Value& target) {
    if (target.kind() != Value::Kind::Object) return std::nullopt;
    const std::string* url = string_member(target, "url");
    const std::string* type = string_member(target, "type");
    // A `subtype` member rules the target out whatever its value.
    if (!url || !type || *type != "page" || target.find("subtype")) return std::nullopt;
    if (!core::is_supported_web_address(*url) || core::has_white_space(*url)) return std::nullopt;
    const std::string* target_id = string_member(target, "targetId");
    if (!target_id) return std::nullopt;
    const std::string* title = string_member(target, "title");
    // A missing title is tolerated and left empty, unlike a missing address or id.
    return CapturedTab{*target_id, *url, title ? clean_title(*title) : std::string()};
}

}  // namespace ostrel::desktop::browser
