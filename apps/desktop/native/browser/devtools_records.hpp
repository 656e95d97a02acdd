#pragma once
// What the DevTools road reads from the browser: the port file the browser writes when remote
// debugging is on (the port on its first line, the WebSocket path on its second), and the ordinary
// web tabs of the browser's target list.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ostrel-core/json/value.hpp"

namespace ostrel::desktop::browser {

// Walks a text line by line. Lines end at each line feed, a carriage return right before it dropped;
// a lone carriage return ends nothing. Each line is trimmed of White_Space; blank lines are skipped.
class LineCursor {
public:
    explicit LineCursor(std::string_view text) : rest_(text) {}
    // The next line that is not blank, trimmed; none once the text is used up.
    std::optional<std::string_view> next_trimmed_line();

private:
    std::string_view rest_;
};

// The port and WebSocket path a browser announced.
struct DevToolsEndpoint {
    std::uint16_t port = 0;
    std::string path;
    friend bool operator==(const DevToolsEndpoint&, const DevToolsEndpoint&) = default;
};

inline constexpr std::string_view kDevToolsBrowserPath = "/devtools/browser";
// The port file is read through a limit one byte above its largest size.
inline constexpr std::size_t kMaxPortFileBytes = 1024;

// The endpoint of a port file's text: the first line a port from 1 to 65535 (digits, an optional
// leading "+"); the second, when there is one, "/devtools/browser" or a path under
// "/devtools/browser/" of ASCII letters, digits, "/" and "-" (no path means "/devtools/browser").
// None for anything else; lines after the second are not looked at.
std::optional<DevToolsEndpoint> parse_devtools_port_file(std::string_view text);

// Where a browser that wrote no port file is looked for, and what is asked there for its endpoint.
inline constexpr std::uint16_t kDevToolsFallbackPort = 9222;
inline constexpr std::string_view kDevToolsVersionTarget = "/json/version";

// The endpoint the answer to `/json/version` names in "webSocketDebuggerUrl": accepted only when that is
// "ws://127.0.0.1:PORT" (the port asked, in plain digits) followed by a browser path as the port file's
// second line must be; none for anything else, including an answer that is no JSON object.
std::optional<DevToolsEndpoint> parse_devtools_version_answer(std::string_view body, std::uint16_t port);

// One tab of a capture: the browser's target id, its address and its title.
struct CapturedTab {
    std::string target_id;
    std::string url;
    std::string title;
    friend bool operator==(const CapturedTab&, const CapturedTab&) = default;
};

// The most characters of a tab's title kept.
inline constexpr std::size_t kMaxCapturedTitleChars = 300;

// One element of "targetInfos" as a tab, or none when it is not an ordinary web tab: a "page" target
// without a "subtype" key (null included), a string "targetId", and an address that is a supported
// web address without white space. The title (empty unless a string) loses its control characters
// and keeps its first 300 characters.
std::optional<CapturedTab> read_page_target(const core::json::Value& target);

}  // namespace ostrel::desktop::browser
