#pragma once
// The shell for native tests: no pages and no network. A test plays the pages (calls commands from a
// window, reads the replies and the events each window received) and the person (close buttons,
// focus, tray clicks, shortcuts, dialog answers, through ShellCore's driver calls), and runs the main
// thread by hand: every callback, command and reply happens inside drain(), on the test's thread.
// The async runtime and the blocking pool run on that same thread, so a test is deterministic.
//
//     FakeShell shell;
//     shell.set_command_handler(dispatch);
//     shell.start();                                 // bar, panel, popup; the setup routine queued
//     shell.drain();
//     auto reply = shell.call("bar", "get_skill", R"({"id":"…"})");
//     shell.drain();
//     EXPECT_EQ(reply->json, R"({"message":"…","repairable":false})");
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/shell_core.hpp"

namespace ostrel::desktop::shell {

namespace detail {
struct OwnedContext {
    config::AppContext owned_context;
};
}  // namespace detail

class FakeShell final : private detail::OwnedContext, public ShellCore {
public:
    // The context of this build, on a desktop of its own (one 1920 × 1080 monitor); or on `desktop`.
    FakeShell();
    explicit FakeShell(platform::sim::SimDesktop& desktop);
    FakeShell(config::AppContext context, platform::sim::SimDesktop* desktop);
    // With file dialogs that show `dialog_folder` first (see `Options::dialog_folder`).
    FakeShell(platform::sim::SimDesktop& desktop, std::filesystem::path dialog_folder);

    // Runs the main thread's ready work, including work queued meanwhile; the number of handlers run.
    std::size_t drain();

    struct Reply {
        bool settled = false;
        bool ok = false;
        std::string json;         // the value, or the rejection
        RejectionText text = {};  // the rejection's text row, as the page's frame carries it
    };
    // A page of window `label` calls `name`; the reply fills in when the call is settled.
    std::shared_ptr<const Reply> call(std::string_view label, std::string_view name,
                                      std::string_view args_json = "{}",
                                      config::CallContext context = config::CallContext::Local);
    std::shared_ptr<const Reply> call_bytes(std::string_view label, std::string_view name, std::string bytes);

    struct Event {
        std::optional<std::string> target;  // none: sent to every window
        std::string event;
        std::string payload;
        RejectionText text = {};  // a failure's row, beside its payload
        friend bool operator==(const Event&, const Event&) = default;
    };
    // Every event sent, in order.
    std::vector<Event> events() const;
    // The events the page of window `label` heard: those sent to it and those sent to all, while
    // the window existed.
    std::vector<Event> events_for(std::string_view label) const;
    void clear_events();

private:
    void deliver_event(const std::string* label, std::string_view event, std::string_view payload_json,
                       const RejectionText& text) override;

    std::shared_ptr<const Reply> send(CommandCall call, config::CallContext context);

    mutable std::mutex events_mutex_;
    std::vector<Event> events_;
    std::vector<std::pair<std::string, Event>> heard_;  // by window
};

}  // namespace ostrel::desktop::shell
