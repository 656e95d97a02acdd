/*
 * Serves one request per connection on a Unix-domain socket and holds the client's half of the
 * same exchange. bind makes the listening socket and an event descriptor, serve starts a thread on
 * loop, and the destructor writes to the event descriptor to end that thread. loop takes one peer
 * at a time: it checks the peer's user, reads until the peer ends its side, runs the handler and
 * writes the answer. local_request mirrors this, ending its side after sending and reading until
 * the server closes.
 */
#include "shell/local_socket.hpp"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace ostrel::desktop::shell {

namespace fs = std::filesystem;

namespace {

// A peer that stalls cannot hold the server's thread for longer than this.
constexpr timeval kPeerTimeout{5, 0};

// Reads errno at the moment of the call, so it belongs straight after the call that failed. The
// text is made before the caller's locals are destroyed, so a close in Fd's destructor cannot
// change it.
ShellError system_error(std::string_view what) {
    return ShellError{std::string(what) + ": " + std::strerror(errno)};
}

// Sole owner of a descriptor. Copying is deleted because two owners would close the same number
// twice, and by then it may belong to something else.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    // Gives the descriptor up and leaves -1 behind, which the destructor skips.
    int release() { return std::exchange(fd, -1); }
};

bool fill_address(const fs::path& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    const std::string& text = path.native();
    // The terminating null needs a byte too: with Linux's 108-byte sun_path a path of 107 bytes
    // fits and one of 108 is refused.
    if (text.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a peer that has gone into an EPIPE error; otherwise
        // SIGPIPE would end the process by default. One send may take only part of the bytes,
        // hence the loop.
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Reads until the peer ends its side; none past `limit` bytes or on an error.
std::optional<std::string> read_all(int fd, std::size_t limit) {
    std::string out;
    char chunk[4096];
    while (true) {
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        // Zero means the peer has ended its side. That is the only mark of a complete message, as
        // no length is sent ahead.
        if (n == 0) return out;
        // Checked before appending, so `out` never grows past the limit. With a limit of 1048576
        // and 1048000 bytes held, a chunk of 576 still fits and one of 577 is refused.
        if (out.size() + static_cast<std::size_t>(n) > limit) return std::nullopt;
        out.append(chunk, static_cast<std::size_t>(n));
    }
}

}  // namespace

ShellResult<void> make_private_folder(const fs::path& folder) {
    // A folder that exists already is no error here, but it has to pass the same checks below as a
    // new one.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return std::unexpected(system_error("cannot create " + folder.string()));
    struct stat st {};
    // lstat looks at a link itself and not at its target, so a link fails the directory test
    // below.
    if (::lstat(folder.c_str(), &st) != 0)
        return std::unexpected(system_error("cannot read " + folder.string()));
    // The mask 077 picks out the rights of group and others: 0700 leaves 0 and passes, 0750 leaves
    // 050 and is refused.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
        return std::unexpected(ShellError{folder.string() + " is not a folder private to this user"});
    return {};
}

ShellResult<std::unique_ptr<LocalSocketServer>> LocalSocketServer::bind(const fs::path& path) {
    sockaddr_un address;
    // Comes before the unlink, so a path that cannot be used leaves the file system untouched.
    if (!fill_address(path, address))
        return std::unexpected(ShellError{"the socket's path is too long: " + path.string()});
    ::unlink(path.c_str());
    Fd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (listener.fd < 0) return std::unexpected(system_error("cannot make a socket"));
    // The order matters: bind creates the file, chmod narrows it, and connections are refused
    // until listen, so the mode is already 0600 when the first peer can get in.
    if (::bind(listener.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.c_str(), 0600) != 0 || ::listen(listener.fd, 16) != 0)
        return std::unexpected(system_error("cannot listen on " + path.string()));
    Fd stop(::eventfd(0, EFD_CLOEXEC));
    if (stop.fd < 0) return std::unexpected(system_error("cannot make an event descriptor"));
    auto server = std::unique_ptr<LocalSocketServer>(new LocalSocketServer());
    // The descriptors change owner only once every step has succeeded; on the early returns above
    // the Fd objects close them.
    server->listen_fd_ = listener.release();
    server->stop_fd_ = stop.release();
    server->path_ = path;
    return server;
}

LocalSocketServer::~LocalSocketServer() {
    if (thread_.joinable()) {
        // An event descriptor takes exactly eight bytes. loop never reads the value back, so the
        // descriptor stays readable and the stop is seen even if the thread was busy when it was
        // written.
        const std::uint64_t one = 1;
        (void)!::write(stop_fd_, &one, sizeof one);
        // The thread uses this object's descriptors and handler, so it must have ended before they
        // are closed.
        thread_.join();
    }
    ::unlink(path_.c_str());
    for (int fd : {listen_fd_, stop_fd_})
        if (fd >= 0) ::close(fd);
}

void LocalSocketServer::serve(Handler handler) {
    // A second call does nothing and its handler is dropped; the first one stays in use.
    if (thread_.joinable()) return;
    thread_ = std::thread([this, handler = std::move(handler)] { loop(handler); });
}

void LocalSocketServer::loop(const Handler& handler) {
    while (true) {
        pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {stop_fd_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Looked at before the listener, so a stop wins over a waiting connection. It is seen
        // between peers only, so the destructor waits for the exchange under way.
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        Fd peer(::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC));
        if (peer.fd < 0) continue;
        ucred credentials{};
        socklen_t size = sizeof credentials;
        // The kernel supplies these credentials, not the peer. On a mismatch `continue` destroys
        // `peer`, which closes the connection unanswered.
        if (::getsockopt(peer.fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
            credentials.uid != ::geteuid())
            continue;
        ::setsockopt(peer.fd, SOL_SOCKET, SO_RCVTIMEO, &kPeerTimeout, sizeof kPeerTimeout);
        ::setsockopt(peer.fd, SOL_SOCKET, SO_SNDTIMEO, &kPeerTimeout, sizeof kPeerTimeout);
        // A receive that runs into the time limit fails with EAGAIN, which read_all reports as
        // none, so the peer is closed without an answer.
        auto request = read_all(peer.fd, kMaxLocalRequestBytes);
        if (!request) continue;
        (void)write_all(peer.fd, handler(std::move(*request)));
    }
}

ShellResult<std::string> local_request(const fs::path& path, std::string_view request, std::size_t limit) {
    sockaddr_un address;
    if (!fill_address(path, address))
        return std::unexpected(ShellError{"the socket's path is too long: " + path.string()});
    Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (fd.fd < 0) return std::unexpected(system_error("cannot make a socket"));
    if (::connect(fd.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return std::unexpected(system_error("cannot reach " + path.string()));
    // Ending the sending side is what tells the server that the request is whole; without it the
    // server would go on waiting for more bytes.
    if (!write_all(fd.fd, request) || ::shutdown(fd.fd, SHUT_WR) != 0)
        return std::unexpected(system_error("cannot send to " + path.string()));
    auto answer = read_all(fd.fd, limit);
    if (!answer) return std::unexpected(system_error("no answer from " + path.string()));
    return std::move(*answer);
}

}  // namespace ostrel::desktop::shell
