#pragma once
// A Unix-domain socket in a folder private to the user, heard by one thread of its own: one request
// per connection (the peer writes its request and ends its side; the answer is written back and the
// connection closed). Only processes of the same user are heard. The single-instance hand-over uses
// it, and the test-only control channel. On Windows the socket is a named pipe named after the path
// and open to the user alone; a request is one message, and the pipe serves one peer at a time, each
// within the same time limits.
//
// Up to kMaxLocalPeers connections are served at once; each has kLocalExchangeTimeout to send its
// whole request and again to take the whole answer, and is closed unanswered past it. Further
// connections wait in the listening queue until a place is free.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "shell/shell_types.hpp"

namespace ostrel::desktop::shell {

inline constexpr std::size_t kMaxLocalRequestBytes = std::size_t{1} << 20;
inline constexpr std::size_t kMaxLocalPeers = 64;
inline constexpr std::chrono::seconds kLocalExchangeTimeout{5};

// Makes the folder (0700) when missing; refuses one that is a link, someone else's or open to others.
ShellResult<void> make_private_folder(const std::filesystem::path& folder);

class LocalSocketServer {
public:
    // The request's bytes in, the answer's bytes out.
    using Handler = std::function<std::string(std::string request)>;

    // Binds the socket at `path` (0600), replacing a file left there; the caller makes sure no other
    // program is serving it.
    static ShellResult<std::unique_ptr<LocalSocketServer>> bind(const std::filesystem::path& path);
    LocalSocketServer(const LocalSocketServer&) = delete;
    LocalSocketServer& operator=(const LocalSocketServer&) = delete;
    ~LocalSocketServer();  // stops the thread and removes the socket

    void serve(Handler handler);
    const std::filesystem::path& path() const { return path_; }

private:
    LocalSocketServer() = default;
    void loop(const Handler& handler);

    int listen_fd_ = -1;
    int stop_fd_ = -1;
    // On Windows, where the socket is a named pipe: the event that ends the thread, and the pipe's
    // first instance until the thread takes it.
    void* stop_event_ = nullptr;
    void* listen_handle_ = nullptr;
    std::filesystem::path path_;
    std::thread thread_;
};

// Sends one request to the socket at `path` and reads the whole answer (at most `limit` bytes). With
// a timeout, connecting, sending and reading all fit in that one span; an error for running out of it
// has `timed_out` set.
ShellResult<std::string> local_request(const std::filesystem::path& path, std::string_view request,
                                       std::size_t limit = kMaxLocalRequestBytes,
                                       std::optional<std::chrono::milliseconds> timeout = std::nullopt);

}  // namespace ostrel::desktop::shell
