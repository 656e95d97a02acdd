/*
 * Plays the server's side of a DevTools connection over real loopback sockets, with blocking calls
 * on one thread. The constructor listens and starts that thread, run() serves one connection at a
 * time, and the destructor unblocks and joins it. What clients send is recorded under the mutex in
 * State, so a test can read it from its own thread while the server runs. Send errors are dropped;
 * a script learns that its client has gone from its next read. The free functions at the end take
 * requests apart and build replies.
 */
#include "browser/testing/devtools_server.hpp"

#include <sys/socket.h>

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <fstream>

#include "browser/devtools.hpp"
#include "ostrel-core/json/writer.hpp"

namespace ostrel::desktop::browser::testing {
namespace {
namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;
using Error = beast::error_code;

// Reads until the client goes away.
void wait_for_end(tcp::socket& socket) {
    // What arrives is thrown away; reading is how the server notices the close. The destructor's
    // shutdown ends this loop too.
    char sink[512];
    Error error;
    while (!error) socket.read_some(net::buffer(sink), error);
}

void write_all(tcp::socket& socket, std::string_view bytes) {
    Error error;
    net::write(socket, net::buffer(bytes.data(), bytes.size()), error);
}

}  // namespace

// Shared by the server thread and the test's thread. The mutex guards the requests, handshakes,
// connection count and plain answer; the two atomics are used without it. The context is declared
// before the acceptor, which is built on it and must be destroyed first.
struct ScriptedDevTools::State {
    net::io_context io;
    tcp::acceptor acceptor{io};
    std::atomic<bool> stopping{false};
    // The descriptor of the connection being served, or -1 between connections, so the destructor
    // can shut it down from another thread.
    std::atomic<int> open_socket{-1};
    mutable std::mutex mutex;
    std::vector<std::string> requests;
    std::vector<std::vector<std::string>> handshakes;
    int connections = 0;
    std::optional<std::string> plain_answer;
};

struct DevToolsPeer::Impl {
    websocket::stream<tcp::socket>& ws;
    ScriptedDevTools::State& state;
    beast::flat_buffer buffer;
};

// A message that does not parse is recorded but not returned: the loop goes on to the next one.
// The buffer is emptied each time because a read appends to what it holds.
std::optional<Value> DevToolsPeer::next_request() {
    for (;;) {
        Error error;
        impl_.ws.read(impl_.buffer, error);
        if (error) return std::nullopt;
        std::string text = beast::buffers_to_string(impl_.buffer.data());
        impl_.buffer.consume(impl_.buffer.size());
        {
            // Held only for the push, so a handler running on this thread can call requests()
            // without locking the mutex twice.
            std::lock_guard lock(impl_.state.mutex);
            impl_.state.requests.push_back(text);
        }
        if (auto parsed = core::json::parse_json_value(text)) return std::move(*parsed);
    }
}

// The handler gets the peer as well, so it can send events ahead of its reply. Its result is
// spliced in unparsed and must be JSON itself: for id 7 and {} the client gets
// {"id":7,"result":{}}.
void DevToolsPeer::serve(const Handler& handler) {
    while (auto request = next_request()) {
        auto result = handler(*request, *this);
        if (!result) continue;
        core::json::JsonWriter reply;
        reply.begin_object().key("id").integer(id_of(*request)).key("result").raw(*result).end_object();
        send_text(reply.text());
    }
}

void DevToolsPeer::send_text(std::string_view text) {
    Error error;
    impl_.ws.text(true);
    impl_.ws.write(net::buffer(text.data(), text.size()), error);
}

void DevToolsPeer::send_binary(std::string_view bytes) {
    Error error;
    impl_.ws.binary(true);
    impl_.ws.write(net::buffer(bytes.data(), bytes.size()), error);
    // The mode stays with the stream after a write, so it goes back to text.
    impl_.ws.text(true);
}

void DevToolsPeer::ping() {
    Error error;
    impl_.ws.ping({}, error);
}

// Puts the close frame straight on the TCP stream. The stream's own close() would also wait for
// the client's close frame and block the script.
void DevToolsPeer::close() { write_all(impl_.ws.next_layer(), std::string_view("\x88\x02\x03\xe8", 4)); }

void DevToolsPeer::send_fragments(const std::vector<std::string>& parts) {
    Error error;
    impl_.ws.text(true);
    // Only the last part carries the final flag: three parts go out with false, false, true. An
    // empty list sends nothing.
    for (std::size_t i = 0; i < parts.size() && !error; ++i)
        impl_.ws.write_some(i + 1 == parts.size(), net::buffer(parts[i].data(), parts[i].size()), error);
}

void DevToolsPeer::send_single_frame(std::string_view text) {
    Error error;
    // The stream may split a long message by default. Splitting is off for this one message and on
    // again afterwards.
    impl_.ws.auto_fragment(false);
    impl_.ws.text(true);
    impl_.ws.write(net::buffer(text.data(), text.size()), error);
    impl_.ws.auto_fragment(true);
}

void DevToolsPeer::send_raw(std::string_view bytes) { write_all(impl_.ws.next_layer(), bytes); }

// Port 0 lets the system choose a free port, which is read back after the bind. The socket listens
// before the thread starts, so a client may connect as soon as the constructor returns. The thread
// comes last because run() uses the other members.
ScriptedDevTools::ScriptedDevTools(Script script, Handshake handshake)
    : script_(std::move(script)), handshake_(handshake), state_(std::make_shared<State>()) {
    const tcp::endpoint endpoint(net::ip::address_v4::loopback(), 0);
    state_->acceptor.open(endpoint.protocol());
    state_->acceptor.bind(endpoint);
    state_->acceptor.listen();
    port_ = state_->acceptor.local_endpoint().port();
    thread_ = std::thread([this] { run(); });
}

// The order matters: the flag is set first so that the thread sees it once woken, the shutdown
// ends a blocked read, and a throwaway connection makes accept() return. The join comes before the
// members that run() uses are destroyed.
ScriptedDevTools::~ScriptedDevTools() {
    state_->stopping = true;
    // Wakes a script blocked on a client the test still holds, then the accept.
    if (int fd = state_->open_socket.load(); fd >= 0) ::shutdown(fd, SHUT_RDWR);
    {
        net::io_context io;
        tcp::socket wake(io);
        Error error;
        wake.connect(tcp::endpoint(net::ip::address_v4::loopback(), port_), error);
        thread_.join();
    }
}

void ScriptedDevTools::run() {
    State& state = *state_;
    while (!state.stopping) {
        tcp::socket socket(state.io);
        Error error;
        state.acceptor.accept(socket, error);
        // Tested again because the connection just accepted may be the destructor's wake-up call.
        if (state.stopping) return;
        if (error) continue;
        // Published before the first read, so even a client that connects and sends nothing can be
        // cut off.
        state.open_socket = socket.native_handle();
        beast::flat_buffer buffer;
        http::request<http::string_body> request;
        http::read(socket, buffer, request, error);
        // A connection without a complete request is not counted, so connections() matches the
        // size of handshakes().
        if (!error) {
            std::vector<std::string> head{std::string(request.target())};
            for (const auto& field : request)
                head.push_back(std::string(field.name_string()) + ": " + std::string(field.value()));
            std::lock_guard lock(state.mutex);
            state.handshakes.push_back(std::move(head));
            ++state.connections;
        }
        // Copied out so that the lock is not held during the write. It stays empty for an upgrade
        // request or when no answer is set, and the handshake mode then decides.
        std::optional<std::string> plain;
        if (!error && !websocket::is_upgrade(request)) {
            std::lock_guard lock(state.mutex);
            plain = state.plain_answer;
        }
        if (error) {
        } else if (plain) {
            write_all(socket, *plain);
            // Ends the response for a client that reads to the end of the stream, while the
            // receiving side stays open until the client closes.
            socket.shutdown(tcp::socket::shutdown_send, error);
            wait_for_end(socket);
        } else if (handshake_ == Handshake::Withhold) {
            wait_for_end(socket);
        } else if (handshake_ == Handshake::Refuse) {
            write_all(socket, "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n");
            wait_for_end(socket);
        } else if (handshake_ == Handshake::WrongAcceptKey) {
            // A well-formed upgrade whose accept value is not computed from the client's key, so
            // only a client that checks the key notices.
            write_all(socket,
                      "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                      "Sec-WebSocket-Accept: AAAAAAAAAAAAAAAAAAAAAAAAAAA=\r\n\r\n");
            wait_for_end(socket);
        } else {
            // The socket moves into the stream, so this branch does its own closing and skips the
            // one below. The request has already been read from the wire and is therefore handed
            // to accept().
            websocket::stream<tcp::socket> ws(std::move(socket));
            ws.accept(request, error);
            if (!error) {
                DevToolsPeer::Impl impl{ws, state, {}};
                DevToolsPeer peer(impl);
                script_(peer);
            }
            // Withdrawn before the close, since the system may give the same descriptor number to
            // another socket afterwards.
            state.open_socket = -1;
            beast::get_lowest_layer(ws).close(error);
            continue;
        }
        state.open_socket = -1;
        socket.close(error);
    }
}

void ScriptedDevTools::answer_plain_requests(std::string response) {
    std::lock_guard lock(state_->mutex);
    state_->plain_answer = std::move(response);
}

std::string ScriptedDevTools::ok_answer(std::string_view body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=UTF-8\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

std::string ScriptedDevTools::version_json(std::string_view url) {
    core::json::JsonWriter w;
    w.begin_object()
        .key("Browser")
        .string("Chrome/131.0.0.0")
        .key("Protocol-Version")
        .string("1.3")
        .key("User-Agent")
        .string(kChromeAgent)
        .key("webSocketDebuggerUrl")
        .string(url)
        .end_object();
    return std::move(w).take();
}

std::vector<std::string> ScriptedDevTools::requests() const {
    std::lock_guard lock(state_->mutex);
    return state_->requests;
}

std::vector<std::vector<std::string>> ScriptedDevTools::handshakes() const {
    std::lock_guard lock(state_->mutex);
    return state_->handshakes;
}

int ScriptedDevTools::connections() const {
    std::lock_guard lock(state_->mutex);
    return state_->connections;
}

void ScriptedDevTools::write_port_file(const std::filesystem::path& local_app_data, core::BrowserKind browser,
                                       std::string_view path) const {
    // Asks the program's own lookup for the location, with an environment holding only
    // LOCALAPPDATA, so the file lands where that lookup points. Binary mode keeps the line ends as
    // "\n".
    auto file = devtools_port_file(browser, [&](std::string_view name) -> std::optional<std::string> {
        if (name == "LOCALAPPDATA") return local_app_data.string();
        return std::nullopt;
    });
    std::filesystem::create_directories(file->parent_path());
    std::ofstream(*file, std::ios::binary) << port_ << "\n" << path << "\n";
}

std::uint16_t unused_loopback_port() {
    net::io_context io;
    tcp::acceptor acceptor(io, tcp::endpoint(net::ip::address_v4::loopback(), 0));
    return acceptor.local_endpoint().port();  // closed again as the acceptor goes
}

std::string method_of(const Value& request) {
    const Value* method = request.find("method");
    return method && method->kind() == Value::Kind::String ? method->as_string() : std::string();
}

// Gives 0 for a missing id and for one that is not an unsigned number, such as the string "7";
// serve() then replies with id 0.
std::uint64_t id_of(const Value& request) {
    const Value* id = request.find("id");
    return id && id->kind() == Value::Kind::Number &&
                   id->as_number().kind() == core::json::Number::Kind::Unsigned
               ? id->as_number().as_unsigned()
               : 0;
}

std::string param_of(const Value& request, std::string_view key) {
    const Value* params = request.find("params");
    const Value* value = params ? params->find(key) : nullptr;
    return value && value->kind() == Value::Kind::String ? value->as_string() : std::string();
}

std::string page_target(std::string_view id, std::string_view url, std::string_view title) {
    core::json::JsonWriter w;
    w.begin_object()
        .key("targetId")
        .string(id)
        .key("type")
        .string("page")
        .key("title")
        .string(title)
        .key("url")
        .string(url)
        .key("attached")
        .boolean(false)
        .end_object();
    return std::move(w).take();
}

// The entries are joined as they stand, so each must be a JSON object already; an empty list gives
// {"targetInfos":[]}.
std::string target_list(const std::vector<std::string>& entries) {
    std::string out = R"({"targetInfos":[)";
    for (std::size_t i = 0; i < entries.size(); ++i) out += (i ? "," : "") + entries[i];
    return out + "]}";
}

// The agent and the product are separate arguments, so a test can make them disagree.
std::string version_result(std::string_view user_agent, std::string_view product) {
    core::json::JsonWriter w;
    w.begin_object()
        .key("protocolVersion")
        .string("1.3")
        .key("product")
        .string(product)
        .key("userAgent")
        .string(user_agent)
        .end_object();
    return std::move(w).take();
}

}  // namespace ostrel::desktop::browser::testing
