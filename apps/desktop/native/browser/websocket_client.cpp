#include "browser/websocket_client.hpp"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/field.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <exception>
#include <string>
#include <utility>

namespace ostrel::desktop::browser {
namespace {
namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;
using Error = beast::error_code;
}  // namespace

// Every operation is started asynchronously and the context is run on the calling thread until it
// completes or its time is up: the stream's own synchronous calls know no time-outs.
struct WebSocketClient::Impl {
    // Declared first, so it is destroyed after the stream built on it.
    net::io_context io{1};
    websocket::stream<tcp::socket> ws{io};
    beast::flat_buffer buffer;
    bool reading = false;              // a read is under way
    std::optional<Error> read_result;  // set when it ends
    // Once set it is never cleared; send_text() and read() then fail at once without touching the
    // stream.
    bool broken = false;

    ~Impl() { break_off(); }

    // Runs completion handlers until `done()` holds or `timeout` has passed on the real clock.
    template <class Done>
    bool run_until(const Done& done, std::chrono::milliseconds timeout) {
        // One deadline covers the whole loop, so handlers that do not satisfy `done` gain no extra
        // time. A read left under way may finish here during a send; its result waits in
        // read_result for the next read().
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            // A context that has run out of work stays stopped and would run nothing more until
            // restarted.
            if (io.stopped()) io.restart();
            // Nothing ran: the time is up, or nothing is left to wait for.
            if (io.run_one_until(until) == 0) return done();
        }
        return true;
    }

    // Closes the socket and lets every operation under way end, so no handler outlives the stream.
    void break_off() {
        broken = true;
        // Closing makes the pending operations complete with an error, and run() returns once
        // their handlers have been called. Those handlers write to local variables of the calling
        // methods, so a method that gives up must come through here before it returns.
        Error ignored;
        beast::get_lowest_layer(ws).close(ignored);
        io.restart();
        io.run();
    }

    bool connect(std::uint16_t port, std::chrono::milliseconds timeout) {
        std::optional<Error> connected;
        beast::get_lowest_layer(ws).async_connect(tcp::endpoint(net::ip::address_v4::loopback(), port),
                                                  [&](Error error) { connected = error; });
        if (run_until([&] { return connected.has_value(); }, timeout) && !*connected) return true;
        break_off();
        return false;
    }

    bool handshake(std::uint16_t port, std::string_view path, std::string_view user_agent,
                   const WebSocketLimits& limits) {
        // The stream keeps the decorator and calls it when it builds the request, so the agent is
        // copied rather than viewed.
        ws.set_option(websocket::stream_base::decorator(
            [agent = std::string(user_agent)](websocket::request_type& request) {
                request.set(beast::http::field::connection, "Upgrade");
                request.set(beast::http::field::user_agent, agent);
            }));
        // A longer incoming message makes the read fail, which read() reports as Failed.
        ws.read_message_max(limits.max_message_bytes);
        const std::string host = "127.0.0.1:" + std::to_string(port);
        std::optional<Error> answered;
        ws.async_handshake(host, path, [&](Error error) { answered = error; });
        if (run_until([&] { return answered.has_value(); }, limits.handshake) && !*answered) return true;
        break_off();
        return false;
    }
};

// Returns the body of a 200 answer and nothing in every other case. Connecting has its own time
// limit; sending the request and reading the answer share a second one.
std::optional<std::string> http_get_local(std::uint16_t port, std::string_view target,
                                          std::string_view user_agent, const HttpLimits& limits) {
    namespace http = beast::http;
    try {
        net::io_context io{1};
        tcp::socket socket{io};
        // Runs handlers until `done` or `until` on the real clock; then ends what is under way.
        const auto run_until = [&](const auto& done, std::chrono::steady_clock::time_point until) {
            while (!done()) {
                if (io.stopped()) io.restart();
                if (io.run_one_until(until) == 0) break;
            }
            if (done()) return true;
            // The handlers refer to locals of this function, so they must all have run before it
            // returns.
            Error ignored;
            socket.close(ignored);
            io.restart();
            io.run();
            return false;
        };
        std::optional<Error> connected;
        socket.async_connect(tcp::endpoint(net::ip::address_v4::loopback(), port),
                             [&](Error error) { connected = error; });
        if (!run_until([&] { return connected.has_value(); },
                       std::chrono::steady_clock::now() + limits.connect) ||
            *connected)
            return std::nullopt;

        http::request<http::empty_body> request{http::verb::get, std::string(target), 11};
        request.set(http::field::host, "127.0.0.1:" + std::to_string(port));
        request.set(http::field::user_agent, std::string(user_agent));
        http::response_parser<http::string_body> parser;
        // Set before the read starts; a body or header over its limit ends the read with an error,
        // and the caller gets nothing.
        parser.body_limit(limits.max_body_bytes);
        parser.header_limit(16 * 1024);
        beast::flat_buffer buffer;
        std::optional<Error> answered;
        // The read starts from the write's handler, so `answered` is set once: by a failed write
        // or by the end of the read.
        http::async_write(socket, request, [&](Error error, std::size_t) {
            if (error) {
                answered = error;
                return;
            }
            http::async_read(socket, buffer, parser, [&](Error read, std::size_t) { answered = read; });
        });
        const auto until = std::chrono::steady_clock::now() + limits.answer;
        if (!run_until([&] { return answered.has_value(); }, until) || *answered) return std::nullopt;
        Error ignored;
        socket.close(ignored);
        if (parser.get().result() != http::status::ok) return std::nullopt;
        return std::move(parser.get().body());
    } catch (const std::exception&) {  // a target the HTTP layer refuses, or no memory
        return std::nullopt;
    }
}

std::optional<WebSocketClient> WebSocketClient::open(std::uint16_t port, std::string_view path,
                                                     std::string_view user_agent,
                                                     const WebSocketLimits& limits) {
    try {
        // Kept on the heap so that moving the client does not move the stream, its buffer or the
        // object that a pending read's handler refers to.
        auto impl = std::make_unique<Impl>();
        if (!impl->connect(port, limits.connect)) return std::nullopt;
        if (!impl->handshake(port, path, user_agent, limits)) return std::nullopt;
        return WebSocketClient(std::move(impl));
    } catch (const std::exception&) {
        // Building a request from a path the HTTP layer refuses, or running out of memory.
        return std::nullopt;
    }
}

WebSocketClient::WebSocketClient(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
WebSocketClient::WebSocketClient(WebSocketClient&&) noexcept = default;
WebSocketClient& WebSocketClient::operator=(WebSocketClient&&) noexcept = default;
// Defined here, where Impl is complete, as the unique_ptr needs to delete it. A client that has
// been moved from holds no Impl and may only be destroyed or assigned to.
WebSocketClient::~WebSocketClient() = default;

bool WebSocketClient::send_text(std::string_view text, std::chrono::milliseconds timeout) {
    Impl& c = *impl_;
    if (c.broken) return false;
    c.ws.text(true);
    std::optional<Error> written;
    // The text is not copied. It must last until the write ends, which holds because this method
    // returns only after completion or a break-off.
    c.ws.async_write(net::buffer(text.data(), text.size()),
                     [&](Error error, std::size_t) { written = error; });
    if (c.run_until([&] { return written.has_value(); }, timeout) && !*written) return true;
    // Half a message cannot be taken back: the stream is of no further use.
    c.break_off();
    return false;
}

// If a read of 100 ms times out and the message comes later, the next call joins the same
// operation and returns that message. Starting a second read beside a pending one is not allowed,
// which is what `reading` prevents.
WebSocketRead WebSocketClient::read(std::chrono::milliseconds timeout) {
    Impl& c = *impl_;
    if (c.broken) return websocket_read::Failed{};
    if (!c.reading) {
        c.reading = true;
        c.read_result.reset();
        c.ws.async_read(c.buffer, [&c](Error error, std::size_t) { c.read_result = error; });
    }
    if (!c.run_until([&] { return c.read_result.has_value(); }, timeout)) return websocket_read::TimedOut{};
    c.reading = false;
    const Error error = *c.read_result;
    // Cleared so that the next call starts a new read and does not take this result again.
    c.read_result.reset();
    if (error) {
        c.break_off();
        return websocket_read::Failed{};
    }
    const bool text = c.ws.got_text();
    std::string message = text ? beast::buffers_to_string(c.buffer.data()) : std::string();
    // Emptied for binary messages too, or their bytes would stand in front of the next text.
    c.buffer.consume(c.buffer.size());
    if (!text) return websocket_read::Other{};
    return websocket_read::Text{std::move(message)};
}

}  // namespace ostrel::desktop::browser
