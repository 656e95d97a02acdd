#include "shell/testing/web_client.hpp"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <stdexcept>

#include "ostrel-core/json/text_reader.hpp"
#include "ostrel-core/json/writer.hpp"
#include "shell/web_protocol.hpp"

namespace ostrel::desktop::shell {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace json = core::json;
using tcp = asio::ip::tcp;

namespace {

// Frames are small and answered at once; waiting to batch them only adds latency.
void set_no_delay(tcp::socket& socket) { socket.set_option(tcp::no_delay(true)); }

tcp::endpoint loopback(std::uint16_t port) { return {asio::ip::make_address_v4("127.0.0.1"), port}; }

}  // namespace

HttpAnswer http_request(std::uint16_t port, std::string_view target,
                        const std::vector<std::pair<std::string, std::string>>& headers,
                        std::string_view method) {
    asio::io_context io;
    tcp::socket socket(io);
    socket.connect(loopback(port));
    set_no_delay(socket);
    // 11 is Beast's way of writing HTTP/1.1. No Host is added here, so a request without one in
    // the list goes out without it.
    http::request<http::empty_body> request(http::string_to_verb(method), target, 11);
    // Inserted, not set: a header given twice goes out twice.
    for (const auto& [name, value] : headers) request.insert(name, value);
    http::write(socket, request);
    beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
    // An answer to HEAD may announce a Content-Length but carries no body; without the skip, the
    // read would wait for bytes that never come.
    parser.skip(method == "HEAD");
    http::read(socket, buffer, parser);
    auto response = parser.release();
    HttpAnswer answer{static_cast<int>(response.result_int()), {}, response.body()};
    for (const auto& field : response) {
        std::string name(field.name_string());
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Assignment keeps the last of repeated headers: two Set-Cookie lines leave only the
        // second.
        answer.headers[name] = std::string(field.value());
    }
    // The error is dropped because the server may have closed first, and the answer is already
    // complete.
    beast::error_code ec;
    socket.shutdown(tcp::socket::shutdown_both, ec);
    return answer;
}

UpgradeAnswer try_upgrade(std::uint16_t port, std::string_view target,
                          const std::vector<std::pair<std::string, std::string>>& headers) {
    asio::io_context io;
    websocket::stream<tcp::socket> ws(io);
    ws.next_layer().connect(loopback(port));
    set_no_delay(ws.next_layer());
    // Capturing by reference is enough, as the decorator runs inside the handshake below. Unlike
    // in http_request, set makes a header given twice go out once, with its last value.
    ws.set_option(websocket::stream_base::decorator([&](websocket::request_type& req) {
        for (const auto& [name, value] : headers) req.set(name, value);
    }));
    std::string host = "127.0.0.1:" + std::to_string(port);
    // A Host from the caller, in any letter case, replaces the default, so the request can name
    // another host than the one it connects to.
    for (const auto& [name, value] : headers)
        if (beast::iequals(name, "host")) host = value;
    websocket::response_type response;
    beast::error_code ec;
    // With the error code passed in, a refusal is returned as a result; a failed connect above
    // still throws.
    ws.handshake(response, host, target, ec);
    return {!ec, static_cast<int>(response.result_int())};
}

struct PageChannel::Impl {
    asio::io_context io;
    websocket::stream<tcp::socket> ws{io};
    // Starts at 1, since read_one files a frame with neither event nor id under 0, where no
    // numbered call looks.
    std::uint64_t next_id = 1;
    std::deque<Event> events;
    std::map<std::uint64_t, Reply> replies;

    // Reads one frame and files it as an event or a reply, keeping the value's text as it was sent.
    void read_one() {
        beast::flat_buffer buffer;
        // Throws once the socket is closed or broken, which is what ends a wait whose frame never
        // comes.
        ws.read(buffer);
        const std::string text = beast::buffers_to_string(buffer.data());
        // Deep enough for a reply that carries the deepest arguments back.
        json::TextReader reader(text, 2 * json::kDepthBudget);
        std::string scratch;
        std::string event;
        std::uint64_t id = 0;
        bool ok = false;
        std::string body = "null";
        std::string text_key;
        std::string text_args;
        auto fail = [&] { throw std::runtime_error("a frame out of the protocol: " + text); };
        if (!reader.begin_object()) fail();
        while (true) {
            // Two levels: no outer result means malformed text, an empty inner one means the
            // object has ended.
            auto key = reader.next_key(scratch);
            if (!key) fail();
            if (!*key) break;
            const std::string name(**key);
            if (!reader.read_colon()) fail();
            if (name == "event") {
                auto v = reader.read_owned_string();
                if (!v) fail();
                event = std::move(*v);
            } else if (name == "id") {
                auto v = reader.read_number("u64");
                if (!v) fail();
                id = v->as_unsigned();
            } else if (name == "ok") {
                auto v = reader.read_bool();
                if (!v) fail();
                ok = *v;
            } else if (name == "key") {
                auto v = reader.read_owned_string();
                if (!v) fail();
                text_key = std::move(*v);
            } else {
                // Any other field is cut out of the text unparsed. In
                // {"id":7,"ok":true,"value":{"a":1}} the value starts at offset 26 and is 7 long,
                // so body becomes {"a":1}.
                reader.skip_white_space();
                const std::size_t start = reader.offset();
                if (!reader.skip_value()) fail();
                (name == "args" ? text_args : body) = text.substr(start, reader.offset() - start);
            }
        }
        // A non-empty event name alone decides the kind; id and ok are then ignored.
        if (!event.empty())
            events.push_back({std::move(event), std::move(body), std::move(text_key), std::move(text_args)});
        else
            replies[id] = Reply{ok, std::move(body), std::move(text_key), std::move(text_args)};
    }
};

PageChannel::PageChannel(std::uint16_t port, std::string_view label, std::string_view token)
    : impl_(std::make_unique<Impl>()) {
    impl_->ws.next_layer().connect(loopback(port));
    set_no_delay(impl_->ws.next_layer());
    const std::string origin = "http://127.0.0.1:" + std::to_string(port);
    const std::string cookie = "ostrel_token=" + std::string(token);
    // Captured by value because the stream stores the decorator beyond this constructor.
    impl_->ws.set_option(websocket::stream_base::decorator([origin, cookie](websocket::request_type& req) {
        req.set(http::field::origin, origin);
        req.set(http::field::cookie, cookie);
    }));
    // 64 MiB; a larger message makes the read fail.
    impl_->ws.read_message_max(64u << 20);
    // The label goes into the target unescaped, so it must already be fit for a URL.
    impl_->ws.handshake("127.0.0.1:" + std::to_string(port), "/ipc?label=" + std::string(label));
    impl_->ws.text(true);
}

PageChannel::~PageChannel() {
    beast::error_code ec;
    // Cuts the connection without a WebSocket close handshake, so destruction never waits for the
    // server.
    impl_->ws.next_layer().shutdown(tcp::socket::shutdown_both, ec);
}

// Returns without reading, so several calls can be under way and their replies collected in any
// order. args_json is spliced in as it is and must be valid JSON.
std::uint64_t PageChannel::send_call(std::string_view cmd, std::string_view args_json) {
    const std::uint64_t id = impl_->next_id++;
    json::JsonWriter w;
    w.begin_object().key("id").integer(id).key("cmd").string(cmd).key("args").raw(args_json).end_object();
    impl_->ws.text(true);
    impl_->ws.write(asio::buffer(w.text()));
    return id;
}

// Each reply can be taken once: waiting again for the same id, or for one never sent, blocks until
// the read throws.
PageChannel::Reply PageChannel::wait_reply(std::uint64_t id) {
    while (!impl_->replies.contains(id)) impl_->read_one();
    auto reply = std::move(impl_->replies[id]);
    impl_->replies.erase(id);
    return reply;
}

PageChannel::Reply PageChannel::call(std::string_view cmd, std::string_view args_json) {
    return wait_reply(send_call(cmd, args_json));
}

// Draws its id from the same sequence as send_call; the bytes travel as base64 because a JSON
// string cannot hold arbitrary bytes.
PageChannel::Reply PageChannel::call_bytes(std::string_view cmd, std::string_view bytes) {
    const std::uint64_t id = impl_->next_id++;
    json::JsonWriter w;
    w.begin_object()
        .key("id")
        .integer(id)
        .key("cmd")
        .string(cmd)
        .key("bytes")
        .string(encode_base64(bytes))
        .end_object();
    impl_->ws.text(true);
    impl_->ws.write(asio::buffer(w.text()));
    return wait_reply(id);
}

// Oldest first, so this may be an event that arrived during an earlier call.
PageChannel::Event PageChannel::next_event() {
    while (impl_->events.empty()) impl_->read_one();
    auto event = std::move(impl_->events.front());
    impl_->events.pop_front();
    return event;
}

void PageChannel::send_raw(std::string_view frame, bool binary) {
    impl_->ws.binary(binary);
    impl_->ws.write(asio::buffer(frame.data(), frame.size()));
    // The mode sticks to the stream, so it goes back to text after a binary frame.
    impl_->ws.text(true);
}

int PageChannel::wait_closed() {
    while (true) {
        // Frames read here are discarded, events and replies included; those filed earlier stay
        // available.
        beast::flat_buffer buffer;
        beast::error_code ec;
        impl_->ws.read(buffer, ec);
        if (ec == websocket::error::closed) return static_cast<int>(impl_->ws.reason().code);
        // The connection ended without a close handshake, so there is no code to give.
        if (ec) return 0;
    }
}

}  // namespace ostrel::desktop::shell
