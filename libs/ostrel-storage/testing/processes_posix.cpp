// Other programs started with pipes, with POSIX calls.
#include "ostrel-storage/testing/storage_testing.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>

extern char** environ;

namespace ostrel::storage::testing {
namespace {

// One write may take only part of the data, so the view is cut by what was accepted and the rest
// offered again: after 3000 of 8192 bytes, 5192 remain.
void write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n <= 0) return;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
}

// End of file comes on a pipe only once every copy of its write end is closed, which is why spawn
// closes the parent's out[1].
std::string read_all(int fd) {
    std::string out;
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

// Starts argv with pipes on standard input and output; the parent's ends are close-on-exec so that
// one child never holds another's input open.
int spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env, int& input_fd,
          int& output_fd) {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made as descriptors 0 and 1 do not carry the close-on-exec flag, so they stay
    // open in the new program.
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);

    // All strings are collected before any pointer is taken, since a growing vector moves its
    // strings and would leave envp pointing at old storage.
    std::vector<std::string> env_strings;
    for (char** e = environ; *e; ++e) env_strings.emplace_back(*e);
    for (const auto& e : extra_env) env_strings.push_back(e);
    std::vector<char*> envp, args;
    for (auto& e : env_strings) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> arg_copy = argv;
    for (auto& a : arg_copy) args.push_back(a.data());
    args.push_back(nullptr);

    pid_t pid = -1;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    // posix_spawnp returns the error number itself. The parent's ends are closed here because the
    // caller gets no descriptors on failure.
    if (rc != 0) {
        ::close(in[1]);
        ::close(out[0]);
        return -1;
    }
    input_fd = in[1];
    output_fd = out[0];
    return pid;
}

int wait_for(int pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

ProgramResult run_sqlite3(const std::filesystem::path& database, std::string_view script) {
    int input_fd = -1, output_fd = -1;
    int pid = spawn({"sqlite3", "-batch", "-bail", database.string()}, {}, input_fd, output_fd);
    if (pid < 0) return {};
    // Closing the input after the script gives the tool its end of input. The output is drained
    // before the wait, as a child blocked on a full pipe would never exit.
    write_all(input_fd, script);
    ::close(input_fd);
    ProgramResult result;
    result.output = read_all(output_fd);
    ::close(output_fd);
    result.exit_status = wait_for(pid);
    return result;
}

Child::Child(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env) {
    pid_ = spawn(argv, extra_env, input_fd_, output_fd_);
    if (pid_ < 0) ADD_FAILURE() << "could not start " << argv.front();
}

// The source is left with -1 everywhere, so its destructor neither waits nor closes.
Child::Child(Child&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      input_fd_(std::exchange(other.input_fd_, -1)),
      output_fd_(std::exchange(other.output_fd_, -1)) {}

Child::~Child() {
    if (pid_ >= 0) (void)finish();
}

void Child::release() {
    if (input_fd_ >= 0) ::close(std::exchange(input_fd_, -1));
}

// Reaping happens once: a second call finds pid_ at -1 and returns the default result, with status
// -1 and no output.
ProgramResult Child::finish() {
    release();
    ProgramResult result;
    if (pid_ < 0) return result;
    result.output = read_all(output_fd_);
    ::close(std::exchange(output_fd_, -1));
    result.exit_status = wait_for(std::exchange(pid_, -1));
    return result;
}

std::filesystem::path self_executable() { return std::filesystem::read_symlink("/proc/self/exe"); }

}  // namespace ostrel::storage::testing
