#pragma once
// For the shell's tests: one small program installed on a shell (the behaviour table runs it on
// FakeShell and on WebShell alike), and a driver that plays its pages and the person.
//
// The program's commands: "echo" (its arguments back; a bytes body as {"bytes":N}), "fail" (a UiError
// with a code), "fail_all" (the same as the event "failed" to every window), "later" (its arguments back from
// the blocking pool), "calls" (how many calls reached the handler before it), "emit_to"
// {label,event,payload}, "emit_all" {event,payload}, "open_main" (builds the home window from its
// definition), "show" {label}, "destroy" {label}, "quit" (exit code 3). Window events, tray clicks and items,
// shortcuts and second starts are announced to every window as the events "window-event"
// {label,kind[,focused]}, "tray-icon", "tray-item", "shortcut", "second-instance".
#include <filesystem>
#include <future>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>

#include "ostrel-core/json/value.hpp"
#include "shell/shell_core.hpp"
#include "shell/web_shell.hpp"

namespace ostrel::desktop::shell::testing {

inline constexpr std::string_view kTrayId = "ostrel";
inline constexpr std::string_view kShortcut = "Alt+Shift+Space";

// Installs the program on `shell`; `ready` is set when its setup routine has run.
void install_test_program(ShellCore& shell, std::shared_ptr<std::promise<void>> ready);

struct Reply {
    bool ok = false;
    std::string json;
    friend bool operator==(const Reply&, const Reply&) = default;
};
struct Event {
    std::string event;
    std::string payload;
    friend bool operator==(const Event&, const Event&) = default;
};
inline void PrintTo(const Reply& r, std::ostream* os) { *os << (r.ok ? "ok " : "refused ") << r.json; }
inline void PrintTo(const Event& e, std::ostream* os) { *os << e.event << " " << e.payload; }

class ShellDriver {
public:
    virtual ~ShellDriver() = default;
    virtual ShellCore& shell() = 0;
    virtual Reply call(std::string_view label, std::string_view cmd, std::string_view args = "{}") = 0;
    virtual Reply call_bytes(std::string_view label, std::string_view cmd, std::string_view bytes) = 0;
    // The next event the page of `label` hears.
    virtual Event next_event(std::string_view label) = 0;
    // A request to the control channel; its value.
    virtual core::json::Value control(std::string_view request) = 0;
    // The next event of that name (others on the way are skipped).
    Event next_event_named(std::string_view label, std::string_view name);
};

// A WebShell running the test program, its main loop on a thread of its own.
class RunningWebShell {
public:
    explicit RunningWebShell(WebShellOptions options = {});
    ~RunningWebShell();
    WebShell& shell() { return *shell_; }
    std::uint16_t port() const;
    const std::string& token() const;
    // The exit code, once the loop has ended (after the program's "quit").
    int join();

private:
    config::AppContext context_;
    std::unique_ptr<WebShell> shell_;
    std::thread loop_;
    int exit_code_ = -1;
};

// A private temporary folder, removed with the object.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

enum class ShellKind { Fake, Web };
std::unique_ptr<ShellDriver> make_driver(ShellKind kind, const std::filesystem::path& folder);

}  // namespace ostrel::desktop::shell::testing
