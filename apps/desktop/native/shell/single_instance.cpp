#include "shell/single_instance.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "ostrel-core/json/document.hpp"
#include "ostrel-core/json/record.hpp"
#include "ostrel-core/json/writer.hpp"
#include "ostrel-core/support/try.hpp"

namespace ostrel::desktop::shell {

namespace fs = std::filesystem;
namespace json = core::json;

namespace {

struct HandOverMessage {
    std::vector<std::string> argv;
    std::string cwd;
};

inline constexpr auto kHandOverJson =
    json::record<HandOverMessage>("struct HandOver", json::field<&HandOverMessage::argv>("argv"),
                                  json::field<&HandOverMessage::cwd>("cwd"));

constexpr std::string_view kAcknowledgement = "ok\n";
std::string unanswered_text() {
    return "KESTOVAN is already running but did not answer within " +
           std::to_string(kHandOverTimeout.count()) + " seconds; this start ends and leaves it running";
}

ShellError system_error(std::string_view what) {
    return ShellError{std::string(what) + ": " + std::strerror(errno)};
}

std::string hand_over_text(const std::vector<std::string>& argv, const std::string& cwd) {
    json::JsonWriter w;
    w.begin_object().key("argv").begin_array();
    for (const auto& a : argv) w.string(a);
    w.end_array().key("cwd").string(cwd).end_object();
    return std::move(w).take();
}

// A lock file held for as long as the descriptor is open.
class LockFile {
public:
    explicit LockFile(const fs::path& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {}
    LockFile(const LockFile&) = delete;
    ~LockFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool is_open() const { return fd_ >= 0; }
    // Waits for the lock (no time limit: its holder is starting, not stuck).
    bool lock() {
        while (::flock(fd_, LOCK_EX) != 0)
            if (errno != EINTR) return false;
        return true;
    }
    bool try_lock() { return ::flock(fd_, LOCK_EX | LOCK_NB) == 0; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

}  // namespace
}  // namespace ostrel::desktop::shell

namespace ostrel::core::json {
template <>
struct JsonCodec<desktop::shell::HandOverMessage> : RecordCodec<desktop::shell::kHandOverJson> {};
}  // namespace ostrel::core::json

namespace ostrel::desktop::shell {

std::optional<fs::path> default_run_folder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/')
        return fs::path(runtime);
    return fs::path("/tmp") / ("ostrel-" + std::to_string(::geteuid()));
}

ShellResult<
    std::variant<std::unique_ptr<SingleInstance>, SingleInstance::HandedOver, SingleInstance::Unanswered>>
SingleInstance::acquire(const fs::path& run_folder, std::string_view identifier,
                        const std::vector<std::string>& argv, const std::string& cwd) {
    OSTREL_TRY_VOID(make_private_folder(run_folder));
    const fs::path folder = run_folder / std::string(identifier);
    OSTREL_TRY_VOID(make_private_folder(folder));

    // Starting is one at a time: whoever holds "starting" either becomes the running program, and
    // listens before it lets go, or finds one that is listening.
    LockFile starting(folder / "starting.lock");
    if (!starting.is_open() || !starting.lock())
        return std::unexpected(system_error("cannot take the start lock"));
    LockFile instance(folder / "instance.lock");
    if (!instance.is_open()) return std::unexpected(system_error("cannot open the instance lock"));
    const fs::path socket_path = folder / "instance.sock";

    if (!instance.try_lock()) {
        if (errno != EWOULDBLOCK) return std::unexpected(system_error("cannot take the instance lock"));
        auto ack =
            local_request(socket_path, hand_over_text(argv, cwd), kAcknowledgement.size(), kHandOverTimeout);
        if (!ack && ack.error().timed_out) return Unanswered{unanswered_text()};
        OSTREL_TRY(answer, std::move(ack));
        if (answer != kAcknowledgement)
            return std::unexpected(ShellError{"the running program did not take the command line"});
        return HandedOver{};
    }
    // We hold the instance lock, so a socket file left there is from a program that has ended.
    OSTREL_TRY(server, LocalSocketServer::bind(socket_path));
    auto guard = std::unique_ptr<SingleInstance>(new SingleInstance());
    guard->lock_fd_ = instance.release();
    guard->server_ = std::move(server);
    return guard;
}

SingleInstance::~SingleInstance() {
    server_.reset();
    if (lock_fd_ >= 0) ::close(lock_fd_);
}

void SingleInstance::listen(Notice notice) {
    server_->serve([notice = std::move(notice)](std::string request) -> std::string {
        auto message = json::read_json_document_as<HandOverMessage>(request);
        if (!message) return {};
        notice(std::move(message->argv), std::move(message->cwd));
        return std::string(kAcknowledgement);
    });
}

}  // namespace ostrel::desktop::shell
