/*
 * Runs the shell on a simulated desktop and keeps what its pages would receive for a test to read.
 * call() and call_bytes() go through send(), which attaches a sink that fills a shared Reply and
 * routes the call; drain() then runs the posted work on the caller's thread. deliver_event() files
 * an event once as sent and once for each window that heard it, both lists under one mutex.
 */
#include "shell/fake_shell.hpp"

#include <utility>

namespace ostrel::desktop::shell {

namespace {
// A context that cannot be created is replaced by a default-made one, so that failure does not
// stop the construction.
config::AppContext context_of_this_build() {
    auto context = config::create_context();
    return context ? std::move(*context) : config::AppContext{};
}
}  // namespace

FakeShell::FakeShell() : FakeShell(context_of_this_build(), nullptr) {}

FakeShell::FakeShell(platform::sim::SimDesktop& desktop) : FakeShell(context_of_this_build(), &desktop) {}

// OwnedContext is the first base, so the context exists before ShellCore is given it and is
// destroyed after ShellCore.
FakeShell::FakeShell(config::AppContext context, platform::sim::SimDesktop* desktop)
    : detail::OwnedContext{std::move(context)},
      ShellCore(owned_context, Options{.pools_on_main_thread = true}, desktop) {}

FakeShell::FakeShell(platform::sim::SimDesktop& desktop, std::filesystem::path dialog_folder)
    : detail::OwnedContext{context_of_this_build()},
      ShellCore(owned_context,
                Options{.pools_on_main_thread = true, .dialog_folder = std::move(dialog_folder)}, &desktop) {}

std::size_t FakeShell::drain() {
    auto& loop = main_context();
    // An io_context that ran out of work is stopped, and poll() on a stopped one runs nothing.
    // Without the restart a later drain() would return 0 with work waiting.
    if (loop.stopped()) loop.restart();
    std::size_t total = 0;
    // Ends on the first pass that runs no handler. Work that keeps posting itself would keep this
    // from returning.
    while (std::size_t n = loop.poll()) {
        total += n;
        if (loop.stopped()) loop.restart();
    }
    return total;
}

std::shared_ptr<const FakeShell::Reply> FakeShell::send(CommandCall call, config::CallContext context) {
    auto reply = std::make_shared<Reply>();
    // The sink shares ownership of the Reply, so a late settlement is still safe to write after
    // the test has dropped its pointer.
    call.reply = CommandReply([reply](bool ok, std::string json, RejectionText text) {
        reply->settled = true;
        reply->ok = ok;
        reply->json = std::move(json);
        reply->text = std::move(text);
    });
    route_call(std::move(call), context);
    return reply;
}

std::shared_ptr<const FakeShell::Reply> FakeShell::call(std::string_view label, std::string_view name,
                                                        std::string_view args_json,
                                                        config::CallContext context) {
    return send(CommandCall{std::string(name), JsonArguments{std::string(args_json)}, std::string(label), {}},
                context);
}

std::shared_ptr<const FakeShell::Reply> FakeShell::call_bytes(std::string_view label, std::string_view name,
                                                              std::string bytes) {
    return send(CommandCall{std::string(name), BytesArguments{std::move(bytes)}, std::string(label), {}},
                config::CallContext::Local);
}

void FakeShell::deliver_event(const std::string* label, std::string_view event, std::string_view payload_json,
                              const RejectionText& text) {
    Event e{label ? std::optional<std::string>(*label) : std::nullopt, std::string(event),
            std::string(payload_json), text};
    // Asked before the lock is taken, so ShellCore is not called with events_mutex_ held. Windows
    // made later are not in this list and do not hear the event.
    const auto labels = window_labels();
    std::lock_guard lock(events_mutex_);
    // A null label matches every window in the list. An event for a label without a window is
    // heard by none but still goes into events_.
    for (const auto& l : labels)
        if (!label || *label == l) heard_.emplace_back(l, e);
    // Moved from last, after the loop has made its copies.
    events_.push_back(std::move(e));
}

std::vector<FakeShell::Event> FakeShell::events() const {
    std::lock_guard lock(events_mutex_);
    return events_;
}

std::vector<FakeShell::Event> FakeShell::events_for(std::string_view label) const {
    std::lock_guard lock(events_mutex_);
    std::vector<Event> heard;
    for (const auto& [l, e] : heard_)
        if (l == label) heard.push_back(e);
    return heard;
}

void FakeShell::clear_events() {
    std::lock_guard lock(events_mutex_);
    events_.clear();
    heard_.clear();
}

}  // namespace ostrel::desktop::shell
