/*
 * Drives a running Chrome or Edge through its DevTools WebSocket, to list its tabs, close chosen
 * ones and open links. connect_devtools finds the endpoint in the browser's port file or by asking
 * a local port, opens the socket, checks which browser answered and stores the tab list in the
 * connection. The later calls work on that connection, and closing uses positions in the stored
 * list. All commands pass through devtools_request, which sends one and reads until its reply
 * arrives, so only one request is in progress at a time. Deadlines are instants on the
 * connection's clock.
 */
#include "browser/devtools.hpp"

#include <algorithm>
#include <utility>

#include "browser/port_file.hpp"
#include "browser/texts.hpp"
#include "ostrel-core/json/writer.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-core/support/uuid.hpp"
#include "ostrel-core/text/unicode.hpp"

namespace ostrel::desktop::browser {
namespace {

using core::BrowserKind;
using core::json::Value;
using std::chrono::milliseconds;

// The answer for failures on the way to an open socket: an unusable port file, no reply on the
// port, no time left or a refused handshake.
std::unexpected<UiError> connect_failure() {
    return refuse(row_of(texts::kTextRows, texts::kDevToolsConnectFailed));
}
// The answer once the socket is open: time ran out, the connection broke, or a message could not
// be used.
std::unexpected<UiError> disconnected() {
    return refuse(row_of(texts::kTextRows, texts::kBrowserDisconnected));
}

// The whole milliseconds left before `deadline`, rounded up; zero or less when none are left.
milliseconds time_left(const DevToolsConnection& connection, DevToolsInstant deadline) {
    // Rounding up keeps a last fraction usable: 0.3 ms left gives 1 ms, while 0.3 ms past the
    // deadline gives 0.
    return std::chrono::ceil<milliseconds>(deadline - connection.wait.clock.now());
}

// The port file's bytes, at most one past its size limit; none when it is not there; the failure when
// it cannot be used.
std::expected<std::optional<std::string>, UiError> read_port_file(const std::filesystem::path& path) {
    // The extra byte lets the caller tell a file exactly at the limit from a longer one without
    // reading all of it.
    auto text = read_port_file_bytes(path, kMaxPortFileBytes + 1);
    if (!text) return connect_failure();
    return std::move(*text);
}

// What is left of the whole connect's time, rounded up; zero or less when none is.
milliseconds left_until(const BrowserWait& wait, DevToolsInstant until) {
    return std::chrono::ceil<milliseconds>(until - wait.clock.now());
}

// Null when the value is no object, the key is absent or the member is no array. The pointer leads
// into `object`, which must outlive it.
const Value* array_member(const Value& object, std::string_view key) {
    if (object.kind() != Value::Kind::Object) return nullptr;
    const Value* member = object.find(key);
    return member && member->kind() == Value::Kind::Array ? member : nullptr;
}

// The string member `key` of an object; none for another kind of value or member.
const std::string* string_member(const Value* object, std::string_view key) {
    // A null object is accepted, so the result of an earlier lookup can be passed on unchecked.
    if (!object || object->kind() != Value::Kind::Object) return nullptr;
    const Value* member = object->find(key);
    return member && member->kind() == Value::Kind::String ? &member->as_string() : nullptr;
}

std::string_view string_or_empty(const Value& object, std::string_view key) {
    const std::string* text = string_member(&object, key);
    return text ? std::string_view(*text) : std::string_view();
}

// An event carries no id and so is never taken for a reply.
bool is_reply_to(const Value& message, std::uint32_t id) {
    if (message.kind() != Value::Kind::Object) return false;
    const Value* member = message.find("id");
    // 1.0 and "1" are not the integer 1.
    return member && member->kind() == Value::Kind::Number &&
           member->as_number().kind() == core::json::Number::Kind::Unsigned &&
           member->as_number().as_unsigned() == id;
}

// Without `flatten` the key is left out, not written as false. For target T with it the text is
// {"targetId":"T","flatten":true}.
std::string params_with_target(std::string_view target_id, bool flatten) {
    core::json::JsonWriter w;
    w.begin_object().key("targetId").string(target_id);
    if (flatten) w.key("flatten").boolean(true);
    w.end_object();
    return std::move(w).take();
}

}  // namespace

std::optional<std::filesystem::path> devtools_port_file(BrowserKind browser,
                                                        const core::EnvironmentLookup& env) {
    auto local = core::local_app_data_folder(env);
    if (!local) return std::nullopt;
    const char* user_data =
        browser == BrowserKind::Edge ? "Microsoft/Edge/User Data" : "Google/Chrome/User Data";
    return *local / user_data / "DevToolsActivePort";
}

// Keeps three outcomes apart: an endpoint, no port file (an empty optional) and a file that cannot
// be used (a failure). Only the second lets connect_devtools go on to the fallback port.
std::expected<std::optional<DevToolsEndpoint>, UiError> find_devtools_endpoint(
    BrowserKind browser, const core::EnvironmentLookup& env) {
    auto path = devtools_port_file(browser, env);
    if (!path) return connect_failure();
    OSTREL_TRY(text, read_port_file(*path));
    if (!text) return std::optional<DevToolsEndpoint>();
    if (text->size() > kMaxPortFileBytes || !core::is_valid_utf8(*text)) return connect_failure();
    auto endpoint = parse_devtools_port_file(*text);
    if (!endpoint) return connect_failure();
    return std::optional<DevToolsEndpoint>(std::move(*endpoint));
}

std::expected<DevToolsEndpoint, UiError> ask_devtools_endpoint(std::uint16_t port, const HttpLimits& limits) {
    auto answer = http_get_local(port, kDevToolsVersionTarget, kDevToolsUserAgent, limits);
    if (!answer) return connect_failure();
    auto endpoint = parse_devtools_version_answer(*answer, port);
    if (!endpoint) return connect_failure();
    return std::move(*endpoint);
}

// Edge is built on Chromium and names Chrome in its user agent too, so "Chrome/" alone cannot tell
// them apart. The Edge marks decide first; an agent with both "Chrome/" and "Edg/" is Edge. An
// answer without a user agent matches neither browser.
bool is_chosen_browser(const Value& version, BrowserKind chosen) {
    const std::string_view user_agent = string_or_empty(version, "userAgent");
    const std::string_view product = string_or_empty(version, "product");
    const bool edge =
        user_agent.find("Edg/") != std::string_view::npos || product.find("Edg") != std::string_view::npos;
    const BrowserKind answered = edge ? BrowserKind::Edge : BrowserKind::Chrome;
    return answered == chosen && user_agent.find("Chrome/") != std::string_view::npos;
}

// Gives back a connection only when every step has succeeded: endpoint, socket, browser check and
// tab list. All steps share one time budget, fixed at the start, so slow early steps leave less
// for later ones.
std::expected<DevToolsConnection, UiError> connect_devtools(BrowserKind browser,
                                                            const DevToolsEnvironment& environment) {
    const BrowserWait& wait = environment.wait;
    const DevToolsInstant until = wait.clock.now() + environment.limits.connect_all;
    // Each wait is its own bound or what is left of the whole, whichever is less.
    const auto bounded = [&](milliseconds own) { return std::min(own, left_until(wait, until)); };

    // A port file that exists but cannot be used ends the connect here; the fallback port is not
    // tried in its place.
    OSTREL_TRY(announced, find_devtools_endpoint(browser, environment.env));
    DevToolsEndpoint endpoint;
    if (announced) {
        endpoint = std::move(*announced);
    } else {
        HttpLimits version = environment.limits.version;
        version.connect = bounded(version.connect);
        version.answer = bounded(version.answer);
        if (version.connect <= milliseconds::zero()) return connect_failure();
        OSTREL_TRY(asked, ask_devtools_endpoint(environment.fallback_port, version));
        endpoint = std::move(asked);
    }

    WebSocketLimits socket = environment.limits.socket;
    socket.connect = bounded(socket.connect);
    socket.handshake = bounded(socket.handshake);
    if (socket.connect <= milliseconds::zero() || socket.handshake <= milliseconds::zero())
        return connect_failure();
    auto websocket = WebSocketClient::open(endpoint.port, endpoint.path, kDevToolsUserAgent, socket);
    if (!websocket) return connect_failure();

    // The tab list starts empty and is filled only after the browser check. The id counter starts
    // at 0 and is raised before use, so the first request has id 1.
    DevToolsConnection connection{std::move(*websocket),
                                  core::to_string(core::random_uuid_source().new_v4()),
                                  {},
                                  false,
                                  environment.wait.clock.now(),
                                  0,
                                  browser,
                                  environment.wait,
                                  environment.limits};
    // The two first requests keep their own deadlines inside the whole connect's.
    connection.limits.request = std::max(milliseconds::zero(), bounded(connection.limits.request));
    OSTREL_TRY(version, get_browser_version(connection));
    if (!is_chosen_browser(version, browser))
        return refuse(row_of(texts::kTextRows, texts::kDevToolsOtherBrowser));
    // Worked out from the environment's limit and not from the connection's, which was already cut
    // down for the first request. A spent budget becomes 0, which devtools_request answers as
    // disconnected.
    connection.limits.request = std::max(milliseconds::zero(), bounded(environment.limits.request));
    OSTREL_TRY(tabs, list_devtools_tabs(connection));
    // Too many tabs refuse the whole connect. Cutting the list short would hide tabs from the
    // person.
    if (tabs.size() > kMaxCapturedTabs) return refuse(row_of(texts::kTextRows, texts::kDevToolsTooManyTabs));
    connection.tabs = std::move(tabs);
    // The cut-down limit served the connect only; later requests get their full time back.
    connection.limits.request = environment.limits.request;
    return connection;
}

// Sends one command and waits for its own reply, dropping whatever else arrives meanwhile.
// `params_json` is written in as it stands, so it must already be valid JSON. With a session id
// the command goes to that attached target, without one to the browser itself.
std::expected<Value, UiError> devtools_request(DevToolsConnection& connection, std::string_view method,
                                               std::string_view params_json,
                                               std::optional<std::string_view> session_id,
                                               DevToolsInstant deadline) {
    // The connection's request limit holds even when the caller's deadline is later, so a long
    // overall deadline does not let a single request use all of it.
    deadline = std::min(deadline, connection.wait.clock.now() + connection.limits.request);
    const milliseconds left = time_left(connection, deadline);
    if (left <= milliseconds::zero()) return disconnected();

    // A new id for each request keeps a late reply to one that timed out from being taken for this
    // one's.
    const std::uint32_t id = ++connection.next_id;
    core::json::JsonWriter request;
    request.begin_object().key("id").integer(id).key("method").string(method).key("params").raw(params_json);
    if (session_id) request.key("sessionId").string(*session_id);
    request.end_object();
    if (!connection.websocket.send_text(request.text(), std::min(left, connection.limits.write)))
        return disconnected();

    for (;;) {
        // Measured afresh for each message, so a steady flow of events cannot stretch the wait
        // past the deadline.
        const milliseconds remaining = time_left(connection, deadline);
        if (remaining <= milliseconds::zero()) return disconnected();
        WebSocketRead message = connection.websocket.read(remaining);
        auto* text = std::get_if<websocket_read::Text>(&message);
        if (std::holds_alternative<websocket_read::Other>(message)) continue;
        if (!text) return disconnected();  // nothing in time, or the connection broke
        auto parsed = core::json::parse_json_value(text->text);
        if (!parsed) return disconnected();
        if (!is_reply_to(*parsed, id)) continue;  // an event, or the late reply to an earlier request
        // The browser did answer but refused the command, so the person reads a different sentence
        // from the one for a lost connection.
        if (parsed->find("error")) return refuse(row_of(texts::kTextRows, texts::kBrowserOperationFailed));
        Value* result = parsed->find("result");
        // A reply without a result still counts as success and gives null. Callers that need a
        // member of it find none and handle that themselves.
        return result ? std::move(*result) : Value::null();
    }
}

std::expected<Value, UiError> get_browser_version(DevToolsConnection& connection) {
    return devtools_request(connection, "Browser.getVersion", "{}", std::nullopt,
                            connection.wait.clock.now() + connection.limits.request);
}

// Keeps the browser's order and leaves out targets that read_page_target does not accept. An
// answer without a target array is a failure, not an empty list.
std::expected<std::vector<CapturedTab>, UiError> list_devtools_tabs(DevToolsConnection& connection) {
    OSTREL_TRY(result, devtools_request(connection, "Target.getTargets", "{}", std::nullopt,
                                        connection.wait.clock.now() + connection.limits.request));
    const Value* targets = array_member(result, "targetInfos");
    if (!targets) return disconnected();
    std::vector<CapturedTab> tabs;
    for (const Value& target : targets->as_array())
        if (auto tab = read_page_target(target)) tabs.push_back(std::move(*tab));
    return tabs;
}

// True only when a full target list no longer names the target. A failed request or an unreadable
// answer gives false, since it does not show that the tab is gone.
bool wait_until_target_gone(DevToolsConnection& connection, std::string_view target_id,
                            DevToolsInstant deadline) {
    const core::Clock& clock = connection.wait.clock;
    // The whole wait has its own bound inside the caller's deadline, and each request in it gets
    // that same end.
    const DevToolsInstant until = std::min(deadline, clock.now() + connection.limits.gone_wait);
    while (clock.now() < until) {
        auto result = devtools_request(connection, "Target.getTargets", "{}", std::nullopt, until);
        if (!result) return false;
        const Value* targets = array_member(*result, "targetInfos");
        if (!targets) return false;
        const bool listed = std::ranges::any_of(targets->as_array(), [&](const Value& target) {
            const std::string* id = string_member(&target, "targetId");
            return id && *id == target_id;
        });
        if (!listed) return true;
        // The pause is cut to the time left, so the last one does not run past the end of the
        // wait.
        const milliseconds left = std::chrono::ceil<milliseconds>(until - clock.now());
        if (left > milliseconds::zero())
            connection.wait.sleeper.sleep_for(std::min(left, connection.limits.gone_poll));
    }
    return false;
}

// Returns how many tabs were seen to disappear. The indices refer to the list stored at connect
// time, and a connection allows one round only: a second call returns 0 without a request. A tab
// that fails at any step is skipped and the next one is tried.
std::size_t close_tabs_via_devtools(DevToolsConnection& connection, std::span<const std::uint64_t> indices) {
    if (connection.tabs_closed) return 0;
    // Marked before the first request: a failure part way must not allow a second round.
    connection.tabs_closed = true;
    const core::Clock& clock = connection.wait.clock;
    const DevToolsInstant deadline = clock.now() + connection.limits.close_all;
    std::size_t closed = 0;
    for (std::uint64_t index : indices) {
        if (clock.now() >= deadline) break;
        // An index past the stored list is passed over; it does not end the round.
        if (index >= connection.tabs.size()) continue;
        const CapturedTab tab = connection.tabs[index];

        // A tab that shows another page now is not the one the person chose.
        auto info = devtools_request(connection, "Target.getTargetInfo",
                                     params_with_target(tab.target_id, false), std::nullopt, deadline);
        if (!info) continue;
        const Value* target_info = info->kind() == Value::Kind::Object ? info->find("targetInfo") : nullptr;
        const std::string* url_now = string_member(target_info, "url");
        if (!url_now || *url_now != tab.url) continue;

        // Page.close belongs to a page, so a session on the target is needed first. The flat form
        // lets the session id travel in the request itself, where devtools_request puts it.
        auto attached = devtools_request(connection, "Target.attachToTarget",
                                         params_with_target(tab.target_id, true), std::nullopt, deadline);
        if (!attached) continue;
        const std::string* session = string_member(&*attached, "sessionId");
        if (!session) continue;
        const std::string session_id = *session;

        (void)devtools_request(connection, "Page.close", "{}", session_id, deadline);
        // Detached whatever the close request answered. The session may have ended with the page,
        // so this answer is ignored as well.
        core::json::JsonWriter detach;
        detach.begin_object().key("sessionId").string(session_id).end_object();
        (void)devtools_request(connection, "Target.detachFromTarget", detach.text(), std::nullopt, deadline);

        // The count rests on the tab leaving the target list, not on the reply to the close
        // request, because a page can take time to go or stay open.
        if (wait_until_target_gone(connection, tab.target_id, deadline)) ++closed;
    }
    return closed;
}

// Returns the positions in `links` that were not opened, in ascending order; an empty list means
// that all were.
std::vector<std::uint64_t> open_links_via_devtools(DevToolsConnection& connection,
                                                   std::span<const storage::ShelfTab> links) {
    const core::Clock& clock = connection.wait.clock;
    const DevToolsInstant deadline = clock.now() + connection.limits.open_all;
    // Until one link has opened, each attempt asks for a new window; after that, links open in the
    // background. If link 0 of three fails and the others work, link 1 gets the window, link 2
    // follows in the background and the answer is {0}.
    bool none_opened = true;
    std::vector<std::uint64_t> failed;
    for (std::size_t position = 0; position < links.size(); ++position) {
        // The loop goes on past the deadline instead of stopping, so that each link not tried is
        // reported too.
        if (clock.now() >= deadline) {
            failed.push_back(position);
            continue;
        }
        core::json::JsonWriter params;
        params.begin_object()
            .key("url")
            .string(links[position].url)
            .key("newWindow")
            .boolean(none_opened)
            .key("background")
            .boolean(!none_opened)
            .end_object();
        // The deadline for all links decides whether a link is still started; once started, it has
        // the normal time of one request.
        auto opened = devtools_request(connection, "Target.createTarget", params.text(), std::nullopt,
                                       clock.now() + connection.limits.request);
        if (opened)
            none_opened = false;
        else
            failed.push_back(position);
    }
    return failed;
}

}  // namespace ostrel::desktop::browser
