#pragma once
// A WebSocket client to a port on this machine's loopback address, each of whose waits is bounded by
// a time-out its caller gives. It speaks the plain protocol: masked frames, fragments put together,
// pings answered, no extension and no subprotocol. A message or a single frame above the size limit is
// refused from its header, before anything of it is buffered.
//
// A read that runs out of time stays under way: the next read goes on with it, so a message that
// arrives late is still read whole and the stream stays usable. A write that runs out of time, a
// protocol violation, a close from the peer and every other failure break the connection; from then
// on every call fails at once. Dropping the client closes the TCP socket without a close frame.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace ostrel::desktop::browser {

struct WebSocketLimits {
    std::chrono::milliseconds connect{2000};     // the TCP connection
    std::chrono::milliseconds handshake{30000};  // from the opening request to the server's answer
    std::size_t max_message_bytes = 4 * 1024 * 1024;
};

namespace websocket_read {
struct Text {
    std::string text;
};
// A binary message.
struct Other {};
// Nothing whole arrived in time; the read goes on at the next call.
struct TimedOut {};
// The connection is broken (closed by the peer, a read error, a protocol violation, a message over
// the limit).
struct Failed {};
}  // namespace websocket_read
using WebSocketRead = std::variant<websocket_read::Text, websocket_read::Other, websocket_read::TimedOut,
                                   websocket_read::Failed>;

// The bounds of one plain HTTP request to a port on this machine.
struct HttpLimits {
    std::chrono::milliseconds connect{2000};  // the TCP connection
    std::chrono::milliseconds answer{5000};   // from sending the request to the end of the answer
    std::size_t max_body_bytes = 64 * 1024;
};

// GET `target` from 127.0.0.1:`port`, with the headers Host ("127.0.0.1:PORT") and User-Agent only. The
// body of an answer with status 200, or none: nothing listening, the time up, another status, a body
// over the limit, an answer that is not HTTP. Nothing stays open afterwards.
[[nodiscard]] std::optional<std::string> http_get_local(std::uint16_t port, std::string_view target,
                                                        std::string_view user_agent,
                                                        const HttpLimits& limits);

class WebSocketClient {
public:
    // Connects to 127.0.0.1:`port` and makes the opening handshake for `path`: the protocol's own
    // headers (Host "127.0.0.1:PORT", Connection "Upgrade", Upgrade, version 13, a fresh key) and
    // "User-Agent", nothing else. None when the connection, the handshake or the answer's accept key
    // fails or runs out of time; nothing stays open then.
    [[nodiscard]] static std::optional<WebSocketClient> open(std::uint16_t port, std::string_view path,
                                                             std::string_view user_agent,
                                                             const WebSocketLimits& limits);
    WebSocketClient(WebSocketClient&&) noexcept;
    WebSocketClient& operator=(WebSocketClient&&) noexcept;
    ~WebSocketClient();

    // Sends one text message; false when it could not be sent whole within `timeout`.
    [[nodiscard]] bool send_text(std::string_view text, std::chrono::milliseconds timeout);
    // The next message, waiting at most `timeout`.
    [[nodiscard]] WebSocketRead read(std::chrono::milliseconds timeout);

private:
    struct Impl;
    explicit WebSocketClient(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace ostrel::desktop::browser
