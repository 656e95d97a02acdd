#pragma once
// The shell that runs the program on this machine: its pages are served on 127.0.0.1 to a real
// browser, each window being the page opened at window_url(label), and every call and event travels
// over a WebSocket (the wire contract is at the top of web_shell.cpp). Nothing is served without the
// per-launch token, from another Host, or to another Origin.
//
//     auto shell = WebShell::create(context);        // binds 127.0.0.1 on a free port
//     shell.value()->set_command_handler(...);       // and the other handlers
//     return shell.value()->run();                   // the main thread's loop, until exit(code)
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/shell_core.hpp"

namespace ostrel::desktop::shell {

class SingleInstance;
struct LoopbackServer;

// What one page's channel may make the program hold (see ChannelSession in web_shell.cpp).
struct ChannelLimits {
    // Calls read from the page and not yet answered: reading waits while there are this many.
    std::size_t max_calls_in_flight = 64;
    // Bytes waiting to be written to the page: reading waits while there are more than this.
    std::size_t pause_bytes = std::size_t{4} << 20;
    // Past this the page is dropped: what waits for it is events it does not take.
    std::size_t max_queued_bytes = std::size_t{32} << 20;
    // A write to the page that has not finished after this long drops it.
    std::chrono::milliseconds stuck_timeout{30'000};
};

struct WebShellOptions {
    std::uint16_t port = 0;  // 0: a free one
    std::string token;       // empty: a fresh random one (256 bits, hex)
    unsigned network_threads = 1;
    ChannelLimits channel_limits;
    ShellCore::Options pools;
    // The simulated desktop the windows live on, shared with the platform layer; none: one of its own.
    platform::sim::SimDesktop* desktop = nullptr;
    // The icon file every page shows as its own, which a browser puts on the page's window: made at
    // the first request of /favicon.ico, on a network thread; none, or empty bytes: no icon (404).
    std::function<std::vector<std::uint8_t>()> page_icon;
};

class WebShell final : public ShellCore {
public:
    static ShellResult<std::unique_ptr<WebShell>> create(const config::AppContext& context,
                                                         WebShellOptions options = {});
    ~WebShell() override;

    std::uint16_t port() const;
    const std::string& token() const;
    // "http://127.0.0.1:PORT"
    const std::string& origin() const;
    // The address a window's page is opened at.
    std::string window_url(std::string_view label) const;
    // The number of open channels of a window's pages.
    std::size_t channel_count(std::string_view label) const;

    // Called on the asking thread each time a window is asked to show, so that whoever opens the pages
    // can open its page. Set before run().
    void set_shown_handler(std::function<void(std::string_view label)> handler);

    // Later starts hand their command lines over through this guard; the notices reach the
    // second-start handler on the main thread. The guard lives as long as the shell.
    void adopt_single_instance(std::unique_ptr<SingleInstance> guard);

    // Creates the start windows, runs the setup routine and then the main loop on the calling thread
    // until exit(); returns its code.
    int run();

private:
    explicit WebShell(const config::AppContext& context, WebShellOptions options);

    void deliver_event(const std::string* label, std::string_view event, std::string_view payload_json,
                       const RejectionText& text) override;
    void window_destroyed(std::string_view label) override;
    void window_shown(std::string_view label) override;

    std::function<void(std::string_view label)> shown_handler_;
    std::unique_ptr<LoopbackServer> server_;
    std::unique_ptr<SingleInstance> single_instance_;
};

}  // namespace ostrel::desktop::shell
