/*
 * Serves many peers at once from a single thread with non-blocking sockets and poll, and holds the
 * client's half of the exchange. Each Peer moves through two phases, request in and answer out,
 * and whether its `answer` is set tells which one it is in. loop watches the stop descriptor, the
 * listener and the peers, moves each ready peer on, drops those finished or out of time, and only
 * then accepts new ones. The destructor wakes the thread through the stop descriptor and joins it
 * before closing anything. local_request uses a blocking socket and fits its steps into one
 * optional deadline.
 */
#include "shell/local_socket.hpp"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace ostrel::desktop::shell {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Uses errno as it stands, so call it before anything else can overwrite it.
ShellError system_error(std::string_view what) {
    return ShellError(shell_error::Refused{std::string(what) + ": " + std::strerror(errno)});
}

// Sole owner of a descriptor. It can be moved because each Peer holds one and the peers live in a
// vector that shifts them about.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    Fd(Fd&& other) noexcept : fd(other.release()) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            // Closes what it held before taking over the other. When loop erases peers, later ones
            // are move-assigned over the dropped ones, and this is where such a dropped connection
            // gets closed.
            if (fd >= 0) ::close(fd);
            fd = other.release();
        }
        return *this;
    }
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    int release() { return std::exchange(fd, -1); }
};

bool fill_address(const fs::path& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    const std::string& text = path.native();
    // The null must fit as well: with Linux's 108-byte sun_path, 107 bytes pass and 108 do not.
    if (text.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace

ShellResult<void> make_private_folder(const fs::path& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return std::unexpected(system_error("cannot create " + folder.string()));
    struct stat st {};
    // lstat reports a link as a link, so one that points to a proper folder is still refused
    // below.
    if (::lstat(folder.c_str(), &st) != 0)
        return std::unexpected(system_error("cannot read " + folder.string()));
    // 077 covers the rights of group and others; 0700 gives 0 and passes, 0710 gives 010 and
    // fails.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
        return std::unexpected(
            ShellError(shell_error::Refused{folder.string() + " is not a folder private to this user"}));
    return {};
}

ShellResult<std::unique_ptr<LocalSocketServer>> LocalSocketServer::bind(const fs::path& path) {
    sockaddr_un address;
    if (!fill_address(path, address))
        return std::unexpected(
            ShellError(shell_error::Refused{"the socket's path is too long: " + path.string()}));
    ::unlink(path.c_str());
    // Non-blocking, so the serving thread takes every waiting connection and then goes back to poll.
    Fd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (listener.fd < 0) return std::unexpected(system_error("cannot make a socket"));
    // Peers are refused until listen, so the file already has mode 0600 when the first can
    // connect. The listening queue holds the connections that loop has no place for yet.
    if (::bind(listener.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.c_str(), 0600) != 0 || ::listen(listener.fd, static_cast<int>(kMaxLocalPeers)) != 0)
        return std::unexpected(system_error("cannot listen on " + path.string()));
    Fd stop(::eventfd(0, EFD_CLOEXEC));
    if (stop.fd < 0) return std::unexpected(system_error("cannot make an event descriptor"));
    auto server = std::unique_ptr<LocalSocketServer>(new LocalSocketServer());
    // Handed over only when nothing can fail any more; until then the Fd objects clean up.
    server->listen_fd_ = listener.release();
    server->stop_fd_ = stop.release();
    server->path_ = path;
    return server;
}

LocalSocketServer::~LocalSocketServer() {
    if (thread_.joinable()) {
        // The counter is written once and never read, so the stop descriptor stays readable for
        // whichever poll comes next.
        const std::uint64_t one = 1;
        (void)!::write(stop_fd_, &one, sizeof one);
        // Must come before the descriptors are closed, since loop still polls them.
        thread_.join();
    }
    ::unlink(path_.c_str());
    for (int fd : {listen_fd_, stop_fd_})
        if (fd >= 0) ::close(fd);
}

void LocalSocketServer::serve(Handler handler) {
    if (thread_.joinable()) return;
    thread_ = std::thread([this, handler = std::move(handler)] { loop(handler); });
}

namespace {

// One peer being served: its request coming in, then the answer going out.
struct Peer {
    Fd fd;
    // Covers the request first and is set anew for the answer. The smallest time point marks a
    // peer that is finished.
    Clock::time_point deadline;
    std::string request;
    std::optional<std::string> answer;  // set once the request is whole
    // How much of the answer has gone out, so a later pass resumes where the last send stopped.
    std::size_t written = 0;
};

bool from_this_user(int fd) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           credentials.uid == ::geteuid();
}

// Reads what the peer has sent; false when the peer is done with (an error, or too much).
bool take_request_bytes(Peer& peer) {
    char chunk[4096];
    while (true) {
        const ssize_t n = ::recv(peer.fd.fd, chunk, sizeof chunk, 0);
        // EAGAIN only means that nothing more is here yet, so the peer is kept and poll reports it
        // again. After EINTR it is kept too, and the bytes still waiting make the next poll return
        // at once.
        if (n < 0) return errno == EINTR ? true : errno == EAGAIN || errno == EWOULDBLOCK;
        if (n == 0) {
            peer.answer.emplace();  // the request is whole; the caller answers it
            return true;
        }
        // Tested before the append: a request of exactly kMaxLocalRequestBytes is accepted and one
        // byte more ends the peer.
        if (peer.request.size() + static_cast<std::size_t>(n) > kMaxLocalRequestBytes) return false;
        peer.request.append(chunk, static_cast<std::size_t>(n));
    }
}

// Writes what the socket takes of the answer; false when the peer is done with (all sent, or an
// error).
bool give_answer_bytes(Peer& peer) {
    while (peer.written < peer.answer->size()) {
        const ssize_t n = ::send(peer.fd.fd, peer.answer->data() + peer.written,
                                 peer.answer->size() - peer.written, MSG_NOSIGNAL);
        // A full socket buffer gives EAGAIN; the peer is kept and carries on at the next POLLOUT.
        if (n < 0) return errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK;
        peer.written += static_cast<std::size_t>(n);
    }
    // An empty answer gets here without a send, so the peer is simply closed and its client reads
    // an empty answer.
    return false;
}

}  // namespace

// Every peer is served at once, each within its own deadline for the whole of its request and again
// for the whole of its answer, so a peer that stalls or drips holds nobody but itself. The handler
// runs on this thread; the time it takes is the server's own and counts against no peer.
void LocalSocketServer::loop(const Handler& handler) {
    std::vector<Peer> peers;
    std::vector<pollfd> fds;
    while (true) {
        // Decided before the poll. Without room the listener's entry gets descriptor -1, which
        // poll skips, so waiting connections do not wake the thread again and again.
        const bool room = peers.size() < kMaxLocalPeers;
        fds.assign({{stop_fd_, POLLIN, 0}, {room ? listen_fd_ : -1, POLLIN, 0}});
        auto next_deadline = Clock::time_point::max();
        for (const Peer& peer : peers) {
            // Peers follow the two fixed entries, so peer i is at fds[i + 2]. Each is watched only
            // for the direction of its phase.
            fds.push_back({peer.fd.fd, static_cast<short>(peer.answer ? POLLOUT : POLLIN), 0});
            next_deadline = std::min(next_deadline, peer.deadline);
        }
        int wait_ms = -1;
        if (!peers.empty()) {
            // Rounded up: 0.4 ms left becomes 1, where cutting it to 0 would make poll return at
            // once, over and over, until the deadline passed.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(next_deadline - Clock::now());
            // poll takes a negative time as no limit, so a deadline already 3 ms past must become
            // 0 and not -3.
            wait_ms = static_cast<int>(std::max<std::int64_t>(0, left.count()));
        }
        if (::poll(fds.data(), fds.size(), wait_ms) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[0].revents) return;

        const std::size_t served = peers.size();  // the peers the poll above watched
        for (std::size_t i = 0; i < served; ++i) {
            Peer& peer = peers[i];
            const short events = fds[i + 2].revents;
            if (!events) continue;
            bool keep;
            if (!peer.answer) {
                // A hang-up may come with bytes still unread, so it is read like input; any other
                // event on its own ends the peer.
                keep = (events & (POLLIN | POLLHUP)) != 0 ? take_request_bytes(peer) : false;
                // take_request_bytes sets an empty answer to say that the request is whole, and
                // the handler then fills it in.
                if (keep && peer.answer) {
                    *peer.answer = handler(std::move(peer.request));
                    peer.deadline = Clock::now() + kLocalExchangeTimeout;
                    // Tried at once without waiting for POLLOUT, so an answer the socket takes
                    // whole is finished in this same pass.
                    keep = give_answer_bytes(peer);
                }
            } else {
                keep = (events & POLLOUT) != 0 && give_answer_bytes(peer);
            }
            // Erasing here would shift the peers and break their match with `fds`, so the peer is
            // only marked; the smallest time point lies before any `now`.
            if (!keep) peer.deadline = Clock::time_point::min();  // closed below
        }
        const auto now = Clock::now();
        // One sweep drops both the marked peers and those whose time ran out. The freed places can
        // be filled just below.
        std::erase_if(peers, [&](const Peer& peer) { return peer.deadline <= now; });

        if (room && (fds[1].revents & POLLIN)) {
            while (peers.size() < kMaxLocalPeers) {
                Fd fd(::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
                // An empty queue ends the loop with EAGAIN, which is why the listener has to be
                // non-blocking.
                if (fd.fd < 0) break;
                // The connection is closed as `fd` goes out of scope and takes up none of the
                // places.
                if (!from_this_user(fd.fd)) continue;
                peers.push_back(Peer{Fd(fd.release()), Clock::now() + kLocalExchangeTimeout, {}, {}, 0});
            }
        }
    }
}

namespace {

// Sets the socket's send and receive time limits to what is left before the deadline; false once
// nothing is left.
bool limit_to(int fd, std::optional<Clock::time_point> deadline) {
    if (!deadline) return true;
    const auto left = std::chrono::ceil<std::chrono::microseconds>(*deadline - Clock::now());
    // A zero time limit means no limit at all to setsockopt, so running out has to be caught here.
    if (left.count() <= 0) return false;
    // For example, 2.5 s left is 2500000 microseconds, which gives 2 seconds and 500000
    // microseconds.
    const timeval limit{static_cast<time_t>(left.count() / 1'000'000),
                        static_cast<suseconds_t>(left.count() % 1'000'000)};
    return ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) == 0 &&
           ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) == 0;
}

// An expired limit on a blocking socket shows as EAGAIN. ETIMEDOUT is what local_request puts in
// errno before limit_to, which sets none itself when no time is left.
bool timed_out(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == ETIMEDOUT; }

}  // namespace

ShellResult<std::string> local_request(const fs::path& path, std::string_view request, std::size_t limit,
                                       std::optional<std::chrono::milliseconds> timeout) {
    const auto deadline = timeout ? std::optional(Clock::now() + *timeout) : std::nullopt;
    const auto failed = [&](std::string_view what) -> ShellResult<std::string> {
        if (timed_out(errno))
            return std::unexpected(
                ShellError(shell_error::TimedOut{"no answer from " + path.string() + " in time"}));
        return std::unexpected(system_error(std::string(what) + path.string()));
    };
    sockaddr_un address;
    if (!fill_address(path, address))
        return std::unexpected(
            ShellError(shell_error::Refused{"the socket's path is too long: " + path.string()}));
    Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (fd.fd < 0) return std::unexpected(system_error("cannot make a socket"));
    // Each step gets what is left of the one deadline, so a peer that drips its answer cannot stretch it.
    errno = ETIMEDOUT;
    if (!limit_to(fd.fd, deadline)) return failed("cannot reach ");
    if (::connect(fd.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return failed("cannot reach ");
    for (std::string_view rest = request; !rest.empty();) {
        // Set again for each round, because limit_to can return false without touching errno; a
        // setsockopt that fails puts its own error in its place.
        errno = ETIMEDOUT;
        if (!limit_to(fd.fd, deadline)) return failed("cannot send to ");
        const ssize_t n = ::send(fd.fd, rest.data(), rest.size(), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return failed("cannot send to ");
        }
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    // Marks the end of the request; the server runs its handler only after seeing it.
    if (::shutdown(fd.fd, SHUT_WR) != 0) return failed("cannot send to ");
    std::string answer;
    char chunk[4096];
    while (true) {
        errno = ETIMEDOUT;
        if (!limit_to(fd.fd, deadline)) return failed("no answer from ");
        const ssize_t n = ::recv(fd.fd, chunk, sizeof chunk, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return failed("no answer from ");
        }
        // The server closing its side ends the answer. An empty one counts as success.
        if (n == 0) return answer;
        if (answer.size() + static_cast<std::size_t>(n) > limit) {
            // No call has failed here, so errno is given a value that fits; it is not one that
            // timed_out accepts, so the error is Refused and not TimedOut.
            errno = EMSGSIZE;
            return failed("no answer from ");
        }
        answer.append(chunk, static_cast<std::size_t>(n));
    }
}

}  // namespace ostrel::desktop::shell
