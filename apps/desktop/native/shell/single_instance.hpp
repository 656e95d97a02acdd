#pragma once
// One running program per user: the first start holds the guard; a later start hands its command
// line (program path first) and working folder to the running one over a Unix-domain socket in the
// user's private run folder, and ends with exit code 0. When the running program holds the guard but
// does not take the command line within kHandOverTimeout (it is stopped or hung), the later start
// ends instead, with a line on standard error and exit code 1, and leaves it alone.
//
//     auto guard = SingleInstance::acquire(*default_run_folder(), config::kIdentifier, argv, cwd);
//     if (!guard) fatal(guard.error().message());
//     if (std::holds_alternative<SingleInstance::HandedOver>(*guard)) return 0;
//     if (auto* none = std::get_if<SingleInstance::Unanswered>(&*guard)) return print(none->message), 1;
//     shell.adopt_single_instance(std::move(std::get<0>(*guard)));
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "shell/local_socket.hpp"
#include "shell/shell_types.hpp"

namespace ostrel::desktop::shell {

// $XDG_RUNTIME_DIR when set and absolute, else /tmp/ostrel-UID; on Windows %LOCALAPPDATA%. None when
// none can be named.
std::optional<std::filesystem::path> default_run_folder();

// The system's locks under the guard, in `folder`: "starting", waited for, so that starts go one at a
// time, and "instance", held by the running program for its life (on Windows, named mutexes of the
// user's session). `instance` is empty when another program holds it. A lock is held for as long
// as its pointer lives.
struct InstanceLocks {
    std::shared_ptr<void> starting;
    std::shared_ptr<void> instance;
};
ShellResult<InstanceLocks> take_instance_locks(const std::filesystem::path& folder);

// Connecting, sending the command line and reading the running program's acknowledgement, together.
inline constexpr std::chrono::seconds kHandOverTimeout{5};

class SingleInstance {
public:
    struct HandedOver {};
    // The running program did not answer in time; the text says so, for standard error.
    struct Unanswered {
        std::string message;
    };
    using Notice = std::function<void(std::vector<std::string> argv, std::string cwd)>;

    // The folder is made private to the user (0700), and refused when it is someone else's, a link,
    // or open to others.
    static ShellResult<std::variant<std::unique_ptr<SingleInstance>, HandedOver, Unanswered>> acquire(
        const std::filesystem::path& run_folder, std::string_view identifier,
        const std::vector<std::string>& argv, const std::string& cwd);

    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    ~SingleInstance();

    // Takes later starts' notices on a thread of its own, calling `notice` there for each. Only
    // processes of the same user are heard.
    void listen(Notice notice);
    const std::filesystem::path& socket_path() const { return server_->path(); }

private:
    SingleInstance() = default;

    std::shared_ptr<void> lock_;
    std::unique_ptr<LocalSocketServer> server_;
};

}  // namespace ostrel::desktop::shell
