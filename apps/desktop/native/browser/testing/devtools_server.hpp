#pragma once
// For the DevTools tests: a browser's DevTools port that a test scripts. The server listens on
// 127.0.0.1, takes connections one after another on its own thread, answers the opening handshake
// (or, as the test asks, withholds it, refuses it or gets its accept key wrong) and hands each
// connection to the script:
//
//     ScriptedDevTools server([](DevToolsPeer& peer) {
//         peer.serve([&](const Value& request, DevToolsPeer& p) -> std::optional<std::string> {
//             if (method_of(request) == "Target.getTargets")
//             p.send_text(R"({"method":"Target.targetCreated"})"); return browser_result(request); // the
//             "result" to answer with, or none
//         });
//     });
//     server.write_port_file(local, BrowserKind::Chrome);
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ostrel-core/json/value.hpp"
#include "ostrel-core/model/browser_records.hpp"

namespace ostrel::desktop::browser::testing {

using core::json::Value;

// The user agents of the two browsers and of one that only says it is Edge.
inline constexpr std::string_view kChromeAgent =
    "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0.0.0 Safari/537.36";
inline constexpr std::string_view kEdgeAgent =
    "Mozilla/5.0 (Windows NT 10.0) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0.0.0 Safari/537.36 "
    "Edg/131.0.0.0";

// The server's side of one connection.
class DevToolsPeer {
public:
    struct Impl;
    explicit DevToolsPeer(Impl& impl) : impl_(impl) {}

    // The next message the client sent, parsed; none once the client is gone.
    std::optional<Value> next_request();
    // Answers each request with the handler's result ({"id":N,"result":R}), or nothing when it gives
    // none, until the client goes.
    using Handler = std::function<std::optional<std::string>(const Value& request, DevToolsPeer& peer)>;
    void serve(const Handler& handler);

    void send_text(std::string_view text);
    void send_binary(std::string_view bytes);
    void ping();
    void close();
    // One text message in several frames, one per part.
    void send_fragments(const std::vector<std::string>& parts);
    // One text message in one frame, however long.
    void send_single_frame(std::string_view text);
    // Bytes as they stand on the TCP stream.
    void send_raw(std::string_view bytes);

private:
    Impl& impl_;
};

enum class Handshake { Accept, Withhold, Refuse, WrongAcceptKey };

class ScriptedDevTools {
public:
    using Script = std::function<void(DevToolsPeer&)>;
    explicit ScriptedDevTools(Script script, Handshake handshake = Handshake::Accept);
    ~ScriptedDevTools();
    ScriptedDevTools(const ScriptedDevTools&) = delete;
    ScriptedDevTools& operator=(const ScriptedDevTools&) = delete;

    std::uint16_t port() const { return port_; }
    // Every request text received, over all connections, in order.
    std::vector<std::string> requests() const;
    // The head of each opening request: its target, then "Name: value" per header, in order.
    std::vector<std::vector<std::string>> handshakes() const;
    int connections() const;

    // Answers a plain request (one that asks for no WebSocket, such as GET /json/version) with these
    // bytes as they stand, then closes; the request is recorded among the handshakes. Without it a
    // plain request is met like an opening one.
    void answer_plain_requests(std::string response);
    // "HTTP/1.1 200 OK" with `body`, as a browser answers /json/version.
    static std::string ok_answer(std::string_view body);
    // The JSON of /json/version naming `url` as the browser's WebSocket address.
    static std::string version_json(std::string_view url);

    // Writes the browser's port file under `local_app_data` with this server's port and `path`.
    void write_port_file(
        const std::filesystem::path& local_app_data, core::BrowserKind browser,
        std::string_view path = "/devtools/browser/9c1e2d3f-aaaa-4bbb-8ccc-123456789abc") const;

    struct State;

private:
    void run();
    Script script_;
    Handshake handshake_;
    std::uint16_t port_ = 0;
    std::shared_ptr<State> state_;
    std::thread thread_;
};

// A port on 127.0.0.1 that nothing listens on now.
std::uint16_t unused_loopback_port();

// The method of a request, "" when it has none.
std::string method_of(const Value& request);
std::uint64_t id_of(const Value& request);
// A string member of the request's params, "" when absent.
std::string param_of(const Value& request, std::string_view key);

// A target-list entry of an ordinary tab.
std::string page_target(std::string_view id, std::string_view url, std::string_view title);
// The result of Target.getTargets over the given entries.
std::string target_list(const std::vector<std::string>& entries);
// The result of Browser.getVersion with a user agent.
std::string version_result(std::string_view user_agent, std::string_view product = "Chrome/131.0.0.0");

}  // namespace ostrel::desktop::browser::testing
