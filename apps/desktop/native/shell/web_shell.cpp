// The loopback shell's transport: HTTP and WebSocket on 127.0.0.1 (Boost.Beast over Asio).
//
// The wire contract between this server and the pages' transport (apps/desktop/src/shared/transport):
//
// Addresses and the token
// - The server binds 127.0.0.1 on a free port (PORT) unless one is given, and makes a random token
//   TOKEN per launch (256 bits, lower-case hex). A window LABEL (main, bar, panel, popup) is opened at
//   http://127.0.0.1:PORT/index.html?label=LABEL&token=TOKEN.
// - A request carrying a valid `token` query parameter gets, besides its answer, the cookie
//   "ostrel_token=TOKEN; Path=/; HttpOnly; SameSite=Strict". Every other request (scripts, styles,
//   fonts, the WebSocket upgrade) carries that cookie or the `token` parameter; otherwise nothing is
//   served: 403 with an empty body. Tokens are compared in constant time.
// - Host must be exactly "127.0.0.1:PORT"; an Origin header, where present, must be exactly
//   "http://127.0.0.1:PORT", and the WebSocket upgrade must carry it (403 otherwise). A path is
//   decoded once; one whose decoded form holds a ".." segment, a backslash or a NUL is refused with
//   400. Only GET and HEAD are served (405 otherwise); a request with a body is refused (413).
// - Before anything else: a request with two Host headers is 400, one with two Origin headers 403. A
//   request line over 8 KiB is 414, a header block over 16 KiB 431, a request the parser cannot read
//   400; each with an empty body, after which the connection is closed.
// - Assets come from the embedded table: "/" and "/index.html" serve "/index.html"; content types by
//   extension (".js" is "text/javascript"); HTML carries the pages' content-security policy with
//   "; connect-src 'self' ws://127.0.0.1:PORT" added, and nothing else. A missing file is 404. A
//   request whose Accept-Encoding takes "br" gets the stored Brotli stream with "Content-Encoding: br";
//   any other gets the file itself. Every asset answer carries "Vary: Accept-Encoding".
// - "/favicon.ico" is the program's icon file ("image/x-icon"), which the browser shows on the page's
//   window, where the program gives one; 404 otherwise.
//
// The channel
// - The page opens ws://127.0.0.1:PORT/ipc?label=LABEL (same origin; the cookie rides along). The
//   label must be one of the configured windows (403 otherwise); it is the window of every call made
//   on that socket.
// - Page → native, a command: {"id":N,"cmd":"NAME","args":{…}} (N a positive integer, unique per
//   socket; `args` an object, {} when there are none), or {"id":N,"cmd":"NAME","bytes":"<base64>"}
//   with a raw byte body in place of JSON arguments.
// - Native → page, the one reply: {"id":N,"ok":true,"value":V} or {"id":N,"ok":false,"error":E}, V the
//   command's JSON value (null for none), E the rejection as the command gives it: a UiError object
//   {"message":…,"repairable":…[,"code":…]} or a JSON string. A UiError whose sentence was written from
//   a text row adds ,"key":"ROW","args":{…} after E: the row's key and its slots' values, each a string
//   or, for a slot holding a sentence of a row of its own, {"key":…,"args":{…}} in turn.
// - Native → page, an event: {"event":"NAME","payload":P} (P any JSON value, null for none), sent to the
//   sockets of one window label or of all windows.
// - Page → native, exactly {"focused":true}: the person brought the page's window to the front in the
//   browser (it got the focus, or was clicked into). The window comes to the front of the simulated
//   desktop with the keyboard, as a click on it there would do; a hidden or minimised one stays so.
// - Names beginning "plugin:" are the shell's own: the window's permission table is checked first and
//   the shell answers them; every other name goes to the program's command handler.
// - A frame that is not a text frame of valid JSON with exactly these members is dropped and the
//   socket closed with a policy error; frames over 1 MiB are refused the same way.
// - When a window is destroyed, the sockets of its label are closed.
#include "shell/web_shell.hpp"

#include <array>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <thread>

#include "config/app_config.hpp"
#include "shell/random.hpp"
#include "shell/single_instance.hpp"
#include "shell/web_access.hpp"
#include "shell/web_assets.hpp"
#include "shell/web_protocol.hpp"

namespace ostrel::desktop::shell {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

constexpr std::size_t kTokenBytes = 32;
// The request line alone (414 past it), and the whole header block with it (431 past it).
constexpr std::size_t kMaxRequestLineBytes = 8 * 1024;
constexpr std::size_t kMaxHeaderBytes = 16 * 1024;
// " " + target + " HTTP/1.1\r\n" around the method and the target.
constexpr std::size_t kRequestLineOverhead = 12;
// After an answer that ends the connection, what the client still sends is read and dropped for at
// most this long and this much.
constexpr auto kLingerTimeout = std::chrono::seconds(2);
constexpr std::size_t kMaxLingerBytes = 1024 * 1024;
constexpr std::string_view kCookieName = "ostrel_token";
constexpr std::string_view kChannelPath = "/ipc";
constexpr std::string_view kPageIconPath = "/favicon.ico";
// Every file the page build puts under /assets/ carries a hash of its content in its name, so a window
// keeps it for good and a later window of the run reads it, already compiled, from its cache. The page
// itself (which sets the token and names those files) and the files beside it are asked for each time.
constexpr std::string_view kHashedAssets = "/assets/";
constexpr std::string_view kKeptForGood = "max-age=31536000, immutable";
// An idle HTTP connection is dropped after this long, so a silent client cannot hold a socket.
constexpr auto kIdleTimeout = std::chrono::seconds(60);

std::optional<std::string> random_token() {
    unsigned char bytes[kTokenBytes];
    if (!fill_random(bytes)) return std::nullopt;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (unsigned char b : bytes) {
        token += kHex[b >> 4];
        token += kHex[b & 15];
    }
    return token;
}

}  // namespace

// ---- The server ----

class ChannelSession;

struct LoopbackServer {
    WebShell& shell;
    asio::io_context net;
    tcp::acceptor acceptor{net};
    std::vector<std::thread> threads;
    std::string token;
    std::uint16_t port = 0;
    std::string host;    // "127.0.0.1:PORT"
    std::string origin;  // "http://127.0.0.1:PORT"
    std::string policy;  // the content-security policy of HTML responses
    std::string cookie;
    ServedAssets assets;
    ChannelLimits limits;
    std::function<std::vector<std::uint8_t>()> make_page_icon;
    std::once_flag page_icon_made;
    std::vector<std::uint8_t> page_icon;

    mutable std::mutex channels_mutex;
    std::vector<std::pair<std::string, std::weak_ptr<ChannelSession>>> channels;

    LoopbackServer(WebShell& s, const ChannelLimits& l) : shell(s), assets(s.context().assets), limits(l) {}
    void accept();
    void add_channel(const std::string& label, const std::shared_ptr<ChannelSession>& channel);
    void remove_channel(const ChannelSession* channel);
    std::vector<std::shared_ptr<ChannelSession>> channels_of(const std::string* label) const;
};

// One WebSocket of a page: frames in, replies and events out, one write at a time.
//
// What a page can make the program hold is bounded. Reading stops while the page has more calls in
// flight than its limit, or while more than the pause limit waits to be written to it (replies it
// does not read), and goes on once they drain; nothing is refused, the page only waits. Events cannot
// wait, so a page that takes none (a frozen window) is dropped once what waits for it passes the
// queue's hard limit. A write that makes no progress for the stuck limit drops the page as well: a
// closed socket rejects its calls in flight, and its next call opens a new one. The WebSocket keeps
// its own timeouts, so it sits on the bare socket: a timed stream would only wrap each read and write.
class ChannelSession : public std::enable_shared_from_this<ChannelSession> {
public:
    ChannelSession(LoopbackServer& server, tcp::socket&& socket, std::string label)
        : server_(server),
          limits_(server.limits),
          ws_(std::move(socket)),
          stuck_timer_(ws_.get_executor()),
          label_(std::move(label)) {}

    void start(http::request<http::string_body> request) {
        ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
        ws_.read_message_max(kMaxFrameBytes);
        ws_.set_option(websocket::stream_base::decorator(
            [](websocket::response_type& res) { res.set(http::field::server, "KESTOVAN"); }));
        // Registered before the handshake completes, so an event sent once the page's socket is
        // open reaches it; nothing is written before the accept below finishes.
        server_.add_channel(label_, shared_from_this());
        ws_.async_accept(request, [self = shared_from_this()](beast::error_code ec) {
            if (ec) return self->finish();
            self->open_ = true;
            self->flush();
            self->read_if_ready();
        });
    }

    // From any thread.
    void send(std::string frame) {
        asio::post(ws_.get_executor(), [self = shared_from_this(), frame = std::move(frame)]() mutable {
            self->enqueue(std::move(frame));
        });
    }

    void close() {
        asio::post(ws_.get_executor(),
                   [self = shared_from_this()] { self->close_with(websocket::close_code::going_away); });
    }

    const std::string& label() const { return label_; }

private:
    void enqueue(std::string frame) {
        if (closed_) return;
        // One frame alone always goes, however large: only a backlog is refused.
        if (!queue_.empty() && queued_bytes_ + frame.size() > limits_.max_queued_bytes) return drop();
        queued_bytes_ += frame.size();
        queue_.push_back(std::move(frame));
        flush();
    }

    bool backed_up() const {
        return calls_in_flight_ >= limits_.max_calls_in_flight || queued_bytes_ > limits_.pause_bytes;
    }

    // Reads the next frame unless one is being read or the page has to wait.
    void read_if_ready() {
        if (!open_ || closed_ || reading_ || backed_up()) return;
        reading_ = true;
        ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            self->reading_ = false;
            if (ec) {
                // A frame over the limit, or anything the protocol layer refused.
                if (ec == websocket::error::message_too_big)
                    return self->close_with(websocket::close_code::too_big);
                return self->finish();
            }
            self->on_frame();
        });
    }

    void on_frame() {
        if (closed_) return;
        if (!ws_.got_text()) return close_with(websocket::close_code::policy_error);
        const std::string text = beast::buffers_to_string(buffer_.data());
        buffer_.consume(buffer_.size());
        if (text == kFocusedFrame) {
            server_.shell.page_focused(label_);
            return read_if_ready();
        }
        auto frame = read_command_frame(text);
        if (!frame) return close_with(websocket::close_code::policy_error);
        CommandCall call{std::move(frame->cmd), std::move(frame->arguments), label_, {}};
        ++calls_in_flight_;
        call.reply = CommandReply(
            [weak = weak_from_this(), id = frame->id](bool ok, std::string json, RejectionText text) {
                if (auto self = weak.lock()) self->answer(reply_frame(id, ok, json, text));
            });
        server_.shell.route_call(std::move(call), config::CallContext::Local);
        read_if_ready();
    }

    // From any thread: a call's reply, which also frees its place among the calls in flight. A reply
    // settled on this channel's own strand (a call answered where it arrived) is written at once.
    void answer(std::string frame) {
        asio::dispatch(ws_.get_executor(), [self = shared_from_this(), frame = std::move(frame)]() mutable {
            --self->calls_in_flight_;
            self->enqueue(std::move(frame));
            self->read_if_ready();
        });
    }

    void flush() {
        if (!open_ || writing_ || queue_.empty() || closed_) return;
        writing_ = true;
        watch_write();
        ws_.text(true);
        ws_.async_write(asio::buffer(queue_.front()),
                        [self = shared_from_this()](beast::error_code ec, std::size_t) {
                            self->writing_ = false;
                            self->queued_bytes_ -= self->queue_.front().size();
                            self->queue_.pop_front();
                            if (ec) return self->finish();
                            // The closing handshake waited for this write; it is watched from now.
                            if (self->closing_) return self->watch_write();
                            self->flush();
                            self->read_if_ready();
                        });
    }

    // A write (or the closing handshake) that does not finish within the stuck limit drops the page.
    // One wait watches every write: it is set when a write starts and none is set, and when it ends it
    // looks at the write under way then, if any, and waits again for what that write has left. So a
    // page's stream of small writes sets the system's timer once in a while, not twice a write.
    void watch_write() {
        write_started_ = std::chrono::steady_clock::now();
        if (!watching_) wait_for_stuck(limits_.stuck_timeout);
    }

    void wait_for_stuck(std::chrono::steady_clock::duration wait) {
        watching_ = true;
        stuck_timer_.expires_after(wait);
        stuck_timer_.async_wait([weak = weak_from_this()](beast::error_code ec) {
            auto self = weak.lock();
            if (ec == asio::error::operation_aborted || !self) return;
            self->watching_ = false;
            if (!self->writing_ && !self->closing_) return;
            const auto waited = std::chrono::steady_clock::now() - self->write_started_;
            if (waited >= self->limits_.stuck_timeout) return self->drop();
            self->wait_for_stuck(self->limits_.stuck_timeout - waited);
        });
    }

    void unwatch() {
        watching_ = false;
        stuck_timer_.cancel();
    }

    // The frame being written stays until its write completes; the rest are dropped.
    void discard_waiting() {
        queue_.erase(queue_.begin() + (writing_ ? 1 : 0), queue_.end());
        queued_bytes_ = queue_.empty() ? 0 : queue_.front().size();
    }

    void close_with(websocket::close_code code) {
        if (closed_) return;
        closed_ = true;
        discard_waiting();
        server_.remove_channel(this);
        if (!open_) return;
        closing_ = true;
        if (!writing_) watch_write();
        ws_.async_close(code, [self = shared_from_this()](beast::error_code) {
            self->closing_ = false;
            self->unwatch();
        });
    }

    // Ends the connection at once, without a closing handshake: the page is not reading.
    void drop() {
        finish();
        discard_waiting();
        closing_ = false;
        unwatch();
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).close(ignored);
    }

    void finish() {
        closed_ = true;
        server_.remove_channel(this);
    }

    LoopbackServer& server_;
    const ChannelLimits limits_;
    websocket::stream<tcp::socket> ws_;
    asio::steady_timer stuck_timer_;
    std::string label_;
    beast::flat_buffer buffer_;
    std::deque<std::string> queue_;
    std::size_t queued_bytes_ = 0;  // the frames in the queue, the one being written included
    std::size_t calls_in_flight_ = 0;
    std::chrono::steady_clock::time_point write_started_;  // of the write or closing handshake watched
    bool watching_ = false;                                // a wait of the stuck timer is set
    bool open_ = false;
    bool reading_ = false;
    bool writing_ = false;
    bool closing_ = false;  // the closing handshake is under way
    bool closed_ = false;
};

void LoopbackServer::add_channel(const std::string& label, const std::shared_ptr<ChannelSession>& channel) {
    std::lock_guard lock(channels_mutex);
    channels.emplace_back(label, channel);
}

void LoopbackServer::remove_channel(const ChannelSession* channel) {
    std::lock_guard lock(channels_mutex);
    std::erase_if(channels, [&](const auto& entry) {
        auto c = entry.second.lock();
        return !c || c.get() == channel;
    });
}

std::vector<std::shared_ptr<ChannelSession>> LoopbackServer::channels_of(const std::string* label) const {
    std::lock_guard lock(channels_mutex);
    std::vector<std::shared_ptr<ChannelSession>> out;
    for (const auto& [l, weak] : channels)
        if (!label || l == *label)
            if (auto c = weak.lock()) out.push_back(std::move(c));
    return out;
}

// One HTTP connection: requests one after the other, until the client closes or upgrades.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(LoopbackServer& server, tcp::socket&& socket) : server_(server), stream_(std::move(socket)) {}

    void read() {
        parser_.emplace();
        parser_->header_limit(kMaxHeaderBytes);
        parser_->body_limit(0);  // GET and HEAD carry no body
        stream_.expires_after(kIdleTimeout);
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code ec, std::size_t) {
                             if (ec) return self->refuse_unreadable(ec);
                             self->handle(self->parser_->release());
                         });
    }

private:
    using Request = http::request<http::string_body>;
    // Asset bodies point into the embedded table or the decoded files kept beside it, both of which
    // outlive every connection.
    using AssetResponse = http::response<http::span_body<const char>>;

    // A request the parser could not take. Whatever the reason, the connection ends after the answer:
    // what follows in the stream cannot be told apart from the rest of the bad request.
    void refuse_unreadable(beast::error_code ec) {
        if (ec.category() != http::make_error_code(http::error::bad_target).category() ||
            ec == http::error::end_of_stream || ec == http::error::partial_message ||
            ec == http::error::short_read)
            return shutdown();  // the client went away or fell silent: nobody to answer
        if (ec == http::error::header_limit)
            return refuse(first_line_is_whole(buffer_) ? http::status::request_header_fields_too_large
                                                       : http::status::uri_too_long,
                          false);
        if (ec == http::error::body_limit) return refuse(http::status::payload_too_large, false);
        refuse(http::status::bad_request, false);
    }

    // Whether the buffered start of a request holds its whole request line within the line's limit.
    static bool first_line_is_whole(const beast::flat_buffer& buffer) {
        const std::string_view bytes(static_cast<const char*>(buffer.data().data()), buffer.size());
        const auto end = bytes.find('\n');
        return end != std::string_view::npos && end < kMaxRequestLineBytes;
    }

    void handle(Request request) {
        // Checked before anything else: which of two Hosts or two Origins would count is exactly what
        // a confused intermediary and this server could disagree on.
        if (request.count(http::field::host) > 1) return refuse(http::status::bad_request, false);
        if (request.count(http::field::origin) > 1) return refuse(http::status::forbidden, false);
        if (request.method_string().size() + request.target().size() + kRequestLineOverhead >
            kMaxRequestLineBytes)
            return refuse(http::status::uri_too_long, false);
        const bool keep_alive = request.keep_alive();
        if (request[http::field::host] != server_.host) return refuse(http::status::forbidden, keep_alive);
        const bool has_origin = request.find(http::field::origin) != request.end();
        if (has_origin && request[http::field::origin] != server_.origin)
            return refuse(http::status::forbidden, keep_alive);

        const std::string_view target = request.target();
        const auto query = request_query(target);
        const auto given = query_parameter(query, "token");
        bool token_in_query = given && constant_time_equal(*given, server_.token);
        bool authorised = token_in_query;
        if (!authorised) {
            auto cookie = cookie_value(request[http::field::cookie], kCookieName);
            authorised = cookie && constant_time_equal(*cookie, server_.token);
        }
        if (!authorised) return refuse(http::status::forbidden, keep_alive);

        auto path = decode_request_path(target);
        if (!path) return refuse(http::status::bad_request, keep_alive);

        if (*path == kChannelPath && websocket::is_upgrade(request)) {
            // The upgrade must come from a page of ours.
            const auto label = query_parameter(query, "label");
            if (!has_origin || !label || !config::is_window_label(*label))
                return refuse(http::status::forbidden, keep_alive);
            stream_.expires_never();
            std::make_shared<ChannelSession>(server_, stream_.release_socket(), *label)
                ->start(std::move(request));
            return;
        }
        if (request.method() != http::verb::get && request.method() != http::verb::head)
            return refuse(http::status::method_not_allowed, keep_alive);
        if (*path == kPageIconPath) return serve_page_icon(request, token_in_query);
        serve_asset(request, *path, token_in_query);
    }

    void serve_page_icon(const Request& request, bool set_cookie) {
        std::call_once(server_.page_icon_made, [this] {
            if (server_.make_page_icon) server_.page_icon = server_.make_page_icon();
        });
        const std::vector<std::uint8_t>& icon = server_.page_icon;
        if (icon.empty()) return refuse(http::status::not_found, request.keep_alive(), set_cookie);
        auto response = std::make_shared<AssetResponse>(http::status::ok, request.version());
        response->set(http::field::server, "KESTOVAN");
        response->set(http::field::content_type, "image/x-icon");
        response->set(http::field::cache_control, "no-store");
        response->set("X-Content-Type-Options", "nosniff");
        if (set_cookie) response->set(http::field::set_cookie, server_.cookie);
        response->keep_alive(request.keep_alive());
        response->content_length(icon.size());
        const bool head = request.method() == http::verb::head;
        if (!head) response->body() = {reinterpret_cast<const char*>(icon.data()), icon.size()};
        write(std::move(response), head);
    }

    // The stored Brotli stream to a client that takes it, the file decoded once otherwise; a HEAD
    // answer gives the size of what a GET would send and decodes nothing.
    void serve_asset(const Request& request, const std::string& path, bool set_cookie) {
        const std::string key = path == "/" ? "/index.html" : path;
        const config::StoredAsset* asset = server_.assets.find(key);
        if (!asset) return refuse(http::status::not_found, request.keep_alive(), set_cookie);
        const bool head = request.method() == http::verb::head;
        const bool brotli = accepts_brotli(request[http::field::accept_encoding]);
        std::string_view body;
        std::size_t length = asset->size;
        if (brotli) {
            body = {reinterpret_cast<const char*>(asset->bytes.data()), asset->bytes.size()};
            length = body.size();
        } else if (!head) {
            const std::string* decoded = server_.assets.decoded(*asset);
            if (!decoded) return refuse(http::status::not_found, request.keep_alive(), set_cookie);
            body = *decoded;
        }
        auto response = std::make_shared<AssetResponse>(http::status::ok, request.version());
        response->set(http::field::server, "KESTOVAN");
        response->set(http::field::content_type, config::content_type_for(key));
        if (brotli) response->set(http::field::content_encoding, "br");
        response->set(http::field::vary, "Accept-Encoding");
        response->set(http::field::cache_control, key.starts_with(kHashedAssets) ? kKeptForGood : "no-store");
        response->set("X-Content-Type-Options", "nosniff");
        if (key.ends_with(".html")) response->set("Content-Security-Policy", server_.policy);
        if (set_cookie) response->set(http::field::set_cookie, server_.cookie);
        response->keep_alive(request.keep_alive());
        response->content_length(length);
        if (!head) response->body() = {body.data(), body.size()};
        write(std::move(response), head);
    }

    // Nothing served: the status alone, with an empty body.
    void refuse(http::status status, bool keep_alive, bool set_cookie = false) {
        auto response = std::make_shared<http::response<http::string_body>>(status, 11);
        response->set(http::field::server, "KESTOVAN");
        if (set_cookie) response->set(http::field::set_cookie, server_.cookie);
        response->keep_alive(keep_alive);
        response->prepare_payload();
        write(std::move(response), false);
    }

    template <class Body>
    void write(std::shared_ptr<http::response<Body>> response, bool head) {
        auto done = [self = shared_from_this(), response](beast::error_code ec, std::size_t) {
            if (ec || !response->keep_alive()) return self->shutdown();
            self->read();
        };
        if (head) {
            auto serializer = std::make_shared<http::response_serializer<Body>>(*response);
            http::async_write_header(stream_, *serializer,
                                     [serializer, done = std::move(done)](
                                         beast::error_code ec, std::size_t n) mutable { done(ec, n); });
            return;
        }
        http::async_write(stream_, *response, std::move(done));
    }

    // Ends the connection from this side, then reads and drops what the client still sends for a
    // little while: closing with unread bytes would reset the connection, and the client could lose
    // the answer it was just sent.
    void shutdown() {
        beast::error_code ec;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
        if (ec) return;
        stream_.expires_after(kLingerTimeout);
        drain();
    }

    void drain() {
        stream_.async_read_some(asio::buffer(drain_buffer_),
                                [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                    self->drained_ += n;
                                    if (ec || self->drained_ > kMaxLingerBytes) return;  // closed with us
                                    self->drain();
                                });
    }

    LoopbackServer& server_;
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::array<char, 4096> drain_buffer_;
    std::size_t drained_ = 0;
};

void LoopbackServer::accept() {
    acceptor.async_accept(asio::make_strand(net), [this](beast::error_code ec, tcp::socket socket) {
        if (ec == asio::error::operation_aborted || !acceptor.is_open()) return;
        if (!ec) {
            // Frames are small and answered at once; waiting to batch them only adds latency.
            beast::error_code ignored;
            socket.set_option(tcp::no_delay(true), ignored);
            std::make_shared<HttpSession>(*this, std::move(socket))->read();
        }
        accept();
    });
}

// ---- The shell ----

WebShell::WebShell(const config::AppContext& context, WebShellOptions options)
    : ShellCore(context, options.pools, options.desktop),
      server_(std::make_unique<LoopbackServer>(*this, options.channel_limits)) {}

ShellResult<std::unique_ptr<WebShell>> WebShell::create(const config::AppContext& context,
                                                        WebShellOptions options) {
    std::string token = options.token;
    if (token.empty()) {
        auto fresh = random_token();
        if (!fresh) return std::unexpected(ShellError(shell_error::Refused{"no random token could be made"}));
        token = std::move(*fresh);
    }
    auto shell = std::unique_ptr<WebShell>(new WebShell(context, options));
    LoopbackServer& server = *shell->server_;
    server.token = std::move(token);
    server.make_page_icon = std::move(options.page_icon);
    beast::error_code ec;
    const tcp::endpoint endpoint(asio::ip::make_address_v4("127.0.0.1"), options.port);
    server.acceptor.open(endpoint.protocol(), ec);
    if (!ec) server.acceptor.bind(endpoint, ec);
    if (!ec) server.acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec)
        return std::unexpected(
            ShellError(shell_error::Refused{"cannot listen on 127.0.0.1: " + ec.message()}));
    server.port = server.acceptor.local_endpoint().port();
    server.host = "127.0.0.1:" + std::to_string(server.port);
    server.origin = "http://" + server.host;
    server.policy = std::string(context.content_security_policy) + "; connect-src 'self' ws://" + server.host;
    server.cookie = std::string(kCookieName) + "=" + server.token + "; Path=/; HttpOnly; SameSite=Strict";
    server.accept();
    for (unsigned i = 0; i < std::max(1u, options.network_threads); ++i)
        server.threads.emplace_back([&server] { server.net.run(); });
    return shell;
}

WebShell::~WebShell() {
    stop_pools();
    single_instance_.reset();
    asio::post(server_->net, [this] {
        beast::error_code ec;
        server_->acceptor.close(ec);
    });
    for (auto& channel : server_->channels_of(nullptr)) channel->close();
    server_->net.stop();
    for (auto& t : server_->threads) t.join();
}

std::uint16_t WebShell::port() const { return server_->port; }
const std::string& WebShell::token() const { return server_->token; }
const std::string& WebShell::origin() const { return server_->origin; }

std::string WebShell::window_url(std::string_view label) const {
    return server_->origin + "/index.html?label=" + std::string(label) + "&token=" + server_->token;
}

std::size_t WebShell::channel_count(std::string_view label) const {
    const std::string l(label);
    return server_->channels_of(&l).size();
}

void WebShell::deliver_event(const std::string* label, std::string_view event, std::string_view payload_json,
                             const RejectionText& text) {
    const std::string frame = event_frame(event, payload_json, text);
    for (auto& channel : server_->channels_of(label)) channel->send(frame);
}

void WebShell::window_destroyed(std::string_view label) {
    const std::string l(label);
    for (auto& channel : server_->channels_of(&l)) channel->close();
}

void WebShell::set_shown_handler(std::function<void(std::string_view label)> handler) {
    shown_handler_ = std::move(handler);
}

void WebShell::window_shown(std::string_view label) {
    if (shown_handler_) shown_handler_(label);
}

void WebShell::adopt_single_instance(std::unique_ptr<SingleInstance> guard) {
    single_instance_ = std::move(guard);
    single_instance_->listen([this](std::vector<std::string> argv, std::string cwd) {
        notify_second_instance(std::move(argv), std::move(cwd));
    });
}

int WebShell::run() {
    start();
    auto work = asio::make_work_guard(main_context());
    main_context().run();
    return exit_code().value_or(0);
}

}  // namespace ostrel::desktop::shell
