#pragma once
// The browser's side of native messaging: starts a host program with pipes on its standard input,
// output and error, writes framed requests and reads framed replies. The tests and the benchmark
// drive the real ostrel-bridge through it, as the browser would.
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace ostrel::bridge {

struct HostExit {
    int status = -1;           // the exit status (Windows: the exit code), or -1 when a signal ended it
    int signal = 0;            // the signal that ended it, or 0 (always 0 on Windows)
    std::string output;        // standard output left after the last frame read
    std::string error_output;  // everything written to standard error
};

class HostProcess {
public:
    // Starts `program` with exactly `environment` (no variable is inherited, except on Windows
    // SystemRoot, without which a program cannot load the system's libraries) and `arguments` after
    // the program name. No shell is involved.
    [[nodiscard]] static std::expected<HostProcess, std::error_code> start(
        const std::string& program, const std::map<std::string, std::string>& environment,
        const std::vector<std::string>& arguments = {});

    HostProcess(HostProcess&& other) noexcept;
    HostProcess& operator=(HostProcess&&) = delete;
    ~HostProcess();  // closes the pipes and waits for the process

    // Raw bytes to the host's standard input.
    [[nodiscard]] std::expected<void, std::error_code> write(std::string_view bytes);
    // One frame: the 4-byte little-endian length, then the body, in one write.
    [[nodiscard]] std::expected<void, std::error_code> send(std::string_view body);
    // One reply's body; none when the host's output ended before a whole frame.
    [[nodiscard]] std::expected<std::optional<std::string>, std::error_code> receive();
    // A request and its reply.
    [[nodiscard]] std::expected<std::optional<std::string>, std::error_code> round_trip(
        std::string_view body);

    // Ends the host's input, as the browser does when the extension disconnects.
    void close_input();
    // Stops reading the host's output, as a browser that has gone away: its next write fails.
    void close_output();
    // Closes the input (unless told not to), drains both outputs and waits for the exit.
    HostExit finish(bool end_input = true);

private:
    // The process and the parent's ends of its pipes, in the system's own form: a process id and file
    // descriptors, or handles on Windows; -1 for none.
    using Native = std::intptr_t;
    HostProcess(Native process, Native in, Native out, Native err)
        : process_(process), in_(in), out_(out), err_(err) {}
    [[nodiscard]] std::expected<std::size_t, std::error_code> read_exactly(char* data, std::size_t size);
    // Closes a pipe's end; lets go of the process (which needs no closing where it is an id).
    static void close_native(Native& pipe_end);
    static void release_process(Native& process);

    Native process_ = -1;
    Native in_ = -1;
    Native out_ = -1;
    Native err_ = -1;
    bool waited_ = false;
};

}  // namespace ostrel::bridge
