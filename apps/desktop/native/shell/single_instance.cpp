#include "shell/single_instance.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "ostrel-core/json/document.hpp"
#include "ostrel-core/json/record.hpp"
#include "ostrel-core/json/writer.hpp"

namespace ostrel::desktop::shell {

namespace fs = std::filesystem;
namespace json = core::json;

namespace {

struct HandOverMessage {
    std::vector<std::string> argv;
    std::string cwd;
};

inline constexpr auto kHandOverJson = json::record<HandOverMessage>(
    "struct HandOver", json::field<&HandOverMessage::argv>("argv"), json::field<&HandOverMessage::cwd>("cwd"));

constexpr std::size_t kMaxMessageBytes = std::size_t{1} << 20;
constexpr std::string_view kAcknowledgement = "ok\n";

ShellError system_error(std::string_view what) {
    return ShellError{std::string(what) + ": " + std::strerror(errno)};
}

// Closes a descriptor when it goes out of scope, unless released.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    int release() { return std::exchange(fd, -1); }
};

ShellResult<void> private_folder(const fs::path& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::unexpected(system_error("cannot create " + folder.string()));
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) return std::unexpected(system_error("cannot read " + folder.string()));
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
        return std::unexpected(ShellError{folder.string() + " is not a folder private to this user"});
    return {};
}

bool fill_address(const fs::path& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    const std::string& text = path.native();
    if (text.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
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
        if (n == 0) return out;
        if (out.size() + static_cast<std::size_t>(n) > limit) return std::nullopt;
        out.append(chunk, static_cast<std::size_t>(n));
    }
}

std::string hand_over_text(const std::vector<std::string>& argv, const std::string& cwd) {
    json::JsonWriter w;
    w.begin_object().key("argv").begin_array();
    for (const auto& a : argv) w.string(a);
    w.end_array().key("cwd").string(cwd).end_object();
    return std::move(w).take();
}

ShellResult<void> hand_over(const fs::path& socket_path, const std::vector<std::string>& argv, const std::string& cwd) {
    sockaddr_un address;
    if (!fill_address(socket_path, address)) return std::unexpected(ShellError{"the run folder's path is too long"});
    Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (fd.fd < 0) return std::unexpected(system_error("cannot make a socket"));
    if (::connect(fd.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return std::unexpected(system_error("cannot reach the running program"));
    if (!write_all(fd.fd, hand_over_text(argv, cwd)) || ::shutdown(fd.fd, SHUT_WR) != 0)
        return std::unexpected(system_error("cannot hand the command line over"));
    auto ack = read_all(fd.fd, kAcknowledgement.size());
    if (!ack || *ack != kAcknowledgement) return std::unexpected(ShellError{"the running program did not take the command line"});
    return {};
}

}  // namespace
}  // namespace ostrel::desktop::shell

namespace ostrel::core::json {
template <>
struct JsonCodec<desktop::shell::HandOverMessage> : RecordCodec<desktop::shell::kHandOverJson> {};
}  // namespace ostrel::core::json

namespace ostrel::desktop::shell {

std::optional<fs::path> default_run_folder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') return fs::path(runtime);
    return fs::path("/tmp") / ("ostrel-" + std::to_string(::geteuid()));
}

ShellResult<std::variant<std::unique_ptr<SingleInstance>, SingleInstance::HandedOver>> SingleInstance::acquire(
    const fs::path& run_folder, std::string_view identifier, const std::vector<std::string>& argv,
    const std::string& cwd) {
    if (auto ok = private_folder(run_folder); !ok) return std::unexpected(ok.error());
    const fs::path folder = run_folder / std::string(identifier);
    if (auto ok = private_folder(folder); !ok) return std::unexpected(ok.error());

    // Starting is one at a time: whoever holds "starting" either becomes the running program and is
    // listening before it lets go, or finds one that is.
    Fd starting(::open((folder / "starting.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (starting.fd < 0) return std::unexpected(system_error("cannot open the start lock"));
    while (::flock(starting.fd, LOCK_EX) != 0)
        if (errno != EINTR) return std::unexpected(system_error("cannot take the start lock"));

    Fd instance(::open((folder / "instance.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (instance.fd < 0) return std::unexpected(system_error("cannot open the instance lock"));
    const fs::path socket_path = folder / "instance.sock";
    if (::flock(instance.fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) return std::unexpected(system_error("cannot take the instance lock"));
        if (auto done = hand_over(socket_path, argv, cwd); !done) return std::unexpected(done.error());
        return HandedOver{};
    }

    sockaddr_un address;
    if (!fill_address(socket_path, address)) return std::unexpected(ShellError{"the run folder's path is too long"});
    ::unlink(socket_path.c_str());  // left by a program that ended without cleaning up; we hold the lock
    Fd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (listener.fd < 0) return std::unexpected(system_error("cannot make a socket"));
    if (::bind(listener.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(socket_path.c_str(), 0600) != 0 || ::listen(listener.fd, 8) != 0)
        return std::unexpected(system_error("cannot listen on " + socket_path.string()));
    Fd stop(::eventfd(0, EFD_CLOEXEC));
    if (stop.fd < 0) return std::unexpected(system_error("cannot make an event descriptor"));

    auto guard = std::unique_ptr<SingleInstance>(new SingleInstance());
    guard->lock_fd_ = instance.release();
    guard->listen_fd_ = listener.release();
    guard->stop_fd_ = stop.release();
    guard->socket_path_ = socket_path;
    return guard;
}

SingleInstance::~SingleInstance() {
    if (listener_.joinable()) {
        const std::uint64_t one = 1;
        (void)!::write(stop_fd_, &one, sizeof one);
        listener_.join();
    }
    ::unlink(socket_path_.c_str());
    for (int fd : {listen_fd_, stop_fd_, lock_fd_})
        if (fd >= 0) ::close(fd);
}

void SingleInstance::listen(Notice notice) {
    if (listener_.joinable()) return;
    listener_ = std::thread([this, notice = std::move(notice)] { serve(notice); });
}

void SingleInstance::serve(Notice notice) {
    while (true) {
        pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {stop_fd_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        Fd peer(::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC));
        if (peer.fd < 0) continue;
        // Only this user's own processes may hand a command line over.
        ucred credentials{};
        socklen_t size = sizeof credentials;
        if (::getsockopt(peer.fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || credentials.uid != ::geteuid())
            continue;
        // A peer that stalls cannot hold the listener.
        timeval timeout{5, 0};
        ::setsockopt(peer.fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        auto text = read_all(peer.fd, kMaxMessageBytes);
        if (!text) continue;
        auto message = json::read_json_document_as<HandOverMessage>(*text);
        if (!message) continue;
        (void)write_all(peer.fd, kAcknowledgement);
        notice(std::move(message->argv), std::move(message->cwd));
    }
}

}  // namespace ostrel::desktop::shell
