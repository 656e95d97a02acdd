#pragma once
// A small HTTP server on 127.0.0.1 for tests of the HTTP client: fixed answers by request target, one
// request per connection, every target it was asked for kept in order. It is bounded: it serves at
// most `kMostConnections` connections, a read or write that stalls for 5 s ends its connection, and it
// stops when it goes out of scope. It runs under Wine as well (Winsock through Asio). Header-only; for
// tests.
#ifndef _WIN32
#include <sys/socket.h>
#include <sys/time.h>
#endif

#include <utility>  // before Boost: Debian's Boost 1.74 Asio uses std::exchange without it

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ostrel::platform::testing {

struct HttpAnswer {
    unsigned status = 200;
    std::string body{};
    std::string location{};  // a Location header, when not empty
};

class LoopbackHttpServer {
public:
    static constexpr int kMostConnections = 400;

    LoopbackHttpServer()
        : acceptor_(io_, {boost::asio::ip::make_address("127.0.0.1"), 0}),
          endpoint_(acceptor_.local_endpoint()) {
        thread_ = std::thread([this] { serve(); });
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;
    ~LoopbackHttpServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        // A connection of our own wakes the accepting thread, which then sees it should stop.
        boost::system::error_code ignored;
        boost::asio::ip::tcp::socket wake(io_);
        wake.connect(endpoint_, ignored);
        thread_.join();
    }

    std::uint16_t port() const { return endpoint_.port(); }
    // "http://127.0.0.1:<port>" followed by `path`.
    std::string url(std::string_view path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port()) + std::string(path);
    }

    // The answer to a request target (path and query); unknown targets answer 404.
    void answer(const std::string& target, HttpAnswer answer) {
        std::lock_guard lock(mutex_);
        answers_.insert_or_assign(target, std::move(answer));
    }

    std::vector<std::string> requested() const {
        std::lock_guard lock(mutex_);
        return requested_;
    }
    std::size_t times_requested(std::string_view target) const {
        std::lock_guard lock(mutex_);
        return static_cast<std::size_t>(std::count(requested_.begin(), requested_.end(), target));
    }
    std::vector<std::string> user_agents() const {
        std::lock_guard lock(mutex_);
        return user_agents_;
    }

private:
    void serve() {
        for (int served = 0; served < kMostConnections; ++served) {
            boost::system::error_code error;
            boost::asio::ip::tcp::socket socket(io_);
            acceptor_.accept(socket, error);
            {
                std::lock_guard lock(mutex_);
                if (stopping_) return;
            }
            if (error) continue;
            serve_one(socket);
        }
    }

    void serve_one(boost::asio::ip::tcp::socket& socket) {
        namespace http = boost::beast::http;
#ifdef _WIN32
        const DWORD stall = 5000;  // milliseconds
        const auto* option = reinterpret_cast<const char*>(&stall);
#else
        const timeval stall{5, 0};
        const auto* option = &stall;
#endif
        ::setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, option, sizeof stall);
        ::setsockopt(socket.native_handle(), SOL_SOCKET, SO_SNDTIMEO, option, sizeof stall);
        boost::beast::flat_buffer buffer;
        http::request<http::string_body> request;
        boost::system::error_code error;
        http::read(socket, buffer, request, error);
        if (error) return;
        const std::string target(request.target());
        HttpAnswer found{404, "not here", {}};
        {
            std::lock_guard lock(mutex_);
            requested_.push_back(target);
            user_agents_.emplace_back(request[http::field::user_agent]);
            if (auto it = answers_.find(target); it != answers_.end()) found = it->second;
        }
        http::response<http::string_body> response{static_cast<http::status>(found.status), 11};
        response.set(http::field::connection, "close");
        if (!found.location.empty()) response.set(http::field::location, found.location);
        response.body() = std::move(found.body);
        response.prepare_payload();
        http::write(socket, response, error);  // a client that stopped reading ends the write; no matter
        socket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, error);
    }

    boost::asio::io_context io_;
    boost::asio::ip::tcp::acceptor acceptor_;
    const boost::asio::ip::tcp::endpoint endpoint_;
    mutable std::mutex mutex_;
    bool stopping_ = false;
    std::map<std::string, HttpAnswer, std::less<>> answers_;
    std::vector<std::string> requested_;
    std::vector<std::string> user_agents_;
    std::thread thread_;
};

}  // namespace ostrel::platform::testing
