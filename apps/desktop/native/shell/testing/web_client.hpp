#pragma once
// A page's side of the loopback shell, for tests and benchmarks: plain HTTP requests with any headers,
// and a page's channel (a Beast WebSocket client) that calls commands and hears events.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel-core/json/value.hpp"

namespace ostrel::desktop::shell {

struct HttpAnswer {
    int status = 0;
    std::map<std::string, std::string> headers;  // lower-case names
    std::string body;
};

// One GET (or `method`) to 127.0.0.1:port with exactly these headers (Host included when wanted).
HttpAnswer http_request(std::uint16_t port, std::string_view target,
                        const std::vector<std::pair<std::string, std::string>>& headers,
                        std::string_view method = "GET");

// Whether a WebSocket upgrade with these headers is accepted; the refusal's status otherwise.
struct UpgradeAnswer {
    bool accepted = false;
    int status = 0;
};
UpgradeAnswer try_upgrade(std::uint16_t port, std::string_view target,
                          const std::vector<std::pair<std::string, std::string>>& headers);

class PageChannel {
public:
    struct Reply {
        bool ok = false;
        std::string json;  // value or error, compact
        // A rejection's text row and the JSON of its slots' values; empty when it carries none.
        std::string key = {};
        std::string args = {};
    };
    struct Event {
        std::string event;
        std::string payload;  // compact
        // A failure's text row and the JSON of its slots' values; empty when it carries none.
        std::string key = {};
        std::string args = {};
    };

    // Opens ws://127.0.0.1:port/ipc?label=LABEL as a page of that window would (Origin and the token
    // cookie). Throws on failure: a test or benchmark that cannot connect has nothing to do.
    PageChannel(std::uint16_t port, std::string_view label, std::string_view token);
    ~PageChannel();
    PageChannel(const PageChannel&) = delete;

    // Sends a call and reads frames until its reply; events read meanwhile are kept for next_event().
    Reply call(std::string_view cmd, std::string_view args_json = "{}");
    Reply call_bytes(std::string_view cmd, std::string_view bytes);
    std::uint64_t send_call(std::string_view cmd, std::string_view args_json);
    Reply wait_reply(std::uint64_t id);
    // The next event the page hears.
    Event next_event();
    // Sends a frame as it is (text or binary).
    void send_raw(std::string_view frame, bool binary = false);
    // Reads until the socket closes; the close code the server gave (0 for none).
    int wait_closed();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ostrel::desktop::shell
