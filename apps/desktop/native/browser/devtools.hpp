#pragma once
// The tab shelf's road to the browser without the companion extension: the browser's DevTools port
// on this machine. `connect_devtools` finds the port and path the running browser announced in its
// port file, opens a WebSocket to 127.0.0.1, checks that the browser that answered is the one the
// person chose and lists its web tabs. Every later request goes over that connection.
//
//     auto connection = connect_devtools(BrowserKind::Chrome, devtools_environment(wait));
//     if (connection) close_tabs_via_devtools(*connection, indices);   // at most once per connection
//
// Everything here blocks, with each wait bounded (see DevToolsLimits), and runs on a blocking worker
// that holds the capture lock, so requests on one connection never overlap. Every failure is a
// UiError that is not repairable and has no code.
#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "browser/command_runner.hpp"
#include "browser/devtools_records.hpp"
#include "browser/websocket_client.hpp"
#include "codecs/ui_error.hpp"
#include "ostrel-core/json/value.hpp"
#include "ostrel-core/model/browser_records.hpp"
#include "ostrel-core/support/app_folders.hpp"
#include "ostrel-storage/browser_records.hpp"

namespace ostrel::desktop::browser {

using DevToolsInstant = std::chrono::steady_clock::time_point;

// The bounds of every wait; the defaults are the product's. Tests shorten the socket time-outs.
struct DevToolsLimits {
    WebSocketLimits socket;                      // connect 2 s, handshake 30 s, 4 MiB messages and frames
    std::chrono::milliseconds write{3000};       // the most one request's sending may take
    std::chrono::milliseconds request{5000};     // one request, from sending to its reply
    std::chrono::milliseconds close_all{30000};  // one call of close_tabs_via_devtools
    std::chrono::milliseconds gone_wait{1000};   // how long a closed tab may stay listed
    std::chrono::milliseconds gone_poll{50};     // the pause between two looks at the list
    std::chrono::milliseconds open_all{30000};   // no link is started later than this in one call
    // One whole connect, from the port file to the tab list: the waits of every step, each bounded
    // on its own, never add up to more.
    std::chrono::milliseconds connect_all{45000};
    HttpLimits version;  // the question for the endpoint when there is no port file
};

inline constexpr std::string_view kDevToolsUserAgent = "KESTOVAN/1.2.2";
inline constexpr std::size_t kMaxCapturedTabs = 200;

// Where a connection looks for the port file, the clock its deadlines are measured on (and the
// pauses between looks at the tab list), its limits, and the port asked when there is no port file.
struct DevToolsEnvironment {
    core::EnvironmentLookup env = core::process_environment;
    BrowserWait wait;
    DevToolsLimits limits;
    std::uint16_t fallback_port = kDevToolsFallbackPort;
};

// One open connection to the browser. Move-only; dropping it closes the socket at once.
struct DevToolsConnection {
    WebSocketClient websocket;
    std::string token;              // a random version-4 UUID, lower case, naming this capture to the page
    std::vector<CapturedTab> tabs;  // the web tabs listed at connect time, in the browser's order
    bool tabs_closed = false;       // set once tabs were closed through this connection; never reset
    DevToolsInstant captured_at;    // right after the handshake, before the first request
    std::uint32_t next_id = 0;      // the first request carries id 1
    core::BrowserKind browser = core::BrowserKind::Chrome;
    BrowserWait wait;
    DevToolsLimits limits;
};

// The port file of the chosen browser: "<LOCALAPPDATA>/Google/Chrome/User Data/DevToolsActivePort"
// or ".../Microsoft/Edge/User Data/DevToolsActivePort"; none when there is no local application folder.
std::optional<std::filesystem::path> devtools_port_file(core::BrowserKind browser,
                                                        const core::EnvironmentLookup& env);

// The endpoint the browser announced in its port file; none when there is no such file (the system
// says it does not exist), so the caller asks the fallback port. The file is opened without waiting
// and must be a regular file: a pipe or a device there would block the read, and a folder, a file
// that cannot be read, one over 1024 bytes or not UTF-8, or text that names no endpoint is the
// connection failure at once, with no fallback.
[[nodiscard]] std::expected<std::optional<DevToolsEndpoint>, UiError> find_devtools_endpoint(
    core::BrowserKind browser, const core::EnvironmentLookup& env);

// The endpoint of a browser that wrote no port file: the answer of 127.0.0.1:`port` to
// "/json/version", whose "webSocketDebuggerUrl" must name that same address (a real browser refuses
// the bare "/devtools/browser"). Anything else is the connection failure.
[[nodiscard]] std::expected<DevToolsEndpoint, UiError> ask_devtools_endpoint(std::uint16_t port,
                                                                             const HttpLimits& limits);

// True when the answer to Browser.getVersion comes from the chosen browser: Edge when the user agent
// holds "Edg/" (or, without it, the product holds "Edg"), else Chrome; and the user agent holds
// "Chrome/" in every case.
bool is_chosen_browser(const core::json::Value& version, core::BrowserKind chosen);

// Connects, checks the browser and lists its tabs (refused above 200), all within `connect_all`.
[[nodiscard]] std::expected<DevToolsConnection, UiError> connect_devtools(
    core::BrowserKind browser, const DevToolsEnvironment& environment);

// One request and its reply. `params_json` is the compact JSON object of the method's parameters;
// `session_id` addresses an attached page. The deadline is the earlier of the request's own and the
// caller's. Gives the reply's `result` (null when it has none); messages with other ids, events,
// non-objects and binary messages are read and dropped. Fails with the disconnect sentence (no time
// left, sending failed, nothing in time, a broken or closed connection, a reply that is no JSON) or
// the browser-operation sentence (the reply carries `error`).
[[nodiscard]] std::expected<core::json::Value, UiError> devtools_request(
    DevToolsConnection& connection, std::string_view method, std::string_view params_json,
    std::optional<std::string_view> session_id, DevToolsInstant deadline);

[[nodiscard]] std::expected<core::json::Value, UiError> get_browser_version(DevToolsConnection& connection);
// The browser's web tabs, in its order; a result without a `targetInfos` array is a disconnect.
[[nodiscard]] std::expected<std::vector<CapturedTab>, UiError> list_devtools_tabs(
    DevToolsConnection& connection);
// True once the browser no longer lists the target, looking every 50 ms for up to a second (never
// past `deadline`); false on any failure.
bool wait_until_target_gone(DevToolsConnection& connection, std::string_view target_id,
                            DevToolsInstant deadline);
// Closes the captured tabs at `indices`, once per connection: a tab that navigated elsewhere, is
// gone, or is still listed a second later is left alone. Gives how many were confirmed closed.
std::size_t close_tabs_via_devtools(DevToolsConnection& connection, std::span<const std::uint64_t> indices);
// Opens each link as a new tab: until one has opened, in a new window in the foreground, then in the
// background. Gives the positions (ascending) of the links that did not open.
std::vector<std::uint64_t> open_links_via_devtools(DevToolsConnection& connection,
                                                   std::span<const storage::ShelfTab> links);

}  // namespace ostrel::desktop::browser
