/*
 * Puts one test program on two kinds of shell and lets tests drive both through ShellDriver. The
 * program answers a small table of commands and turns window, tray, shortcut and second-instance
 * news into events for the pages, which a test then reads back. FakeDriver works the shell by
 * draining it on the caller's thread, while WebDriver talks to a loop on its own thread through
 * one page channel for each window. In both, the program is installed before the loop's first
 * work, because the setup routine is that work.
 */
#include "shell/shell_testing.hpp"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <algorithm>
#include <atomic>
#include <boost/asio/post.hpp>
#include <map>
#include <stdexcept>

#include <thread>

#include "ostrel-core/json/writer.hpp"
#include "shell/fake_shell.hpp"
#include "shell/testing/control_channel.hpp"
#include "shell/testing/web_client.hpp"
#include "shell/web_shell.hpp"

namespace ostrel::desktop::shell::testing {

namespace json = core::json;

namespace {

// A missing key and a value that is not a string both give an empty string, so a command does not
// fail on its arguments here.
std::string text_of(const json::Value& args, std::string_view key) {
    const json::Value* v = args.find(key);
    return v && v->kind() == json::Value::Kind::String ? v->as_string() : std::string();
}

// Turns the payload back into JSON text, since the emit calls take text: a payload of {"a": 1}
// goes out as {"a":1}, and a missing one as null.
std::string payload_of(const json::Value& args) {
    const json::Value* v = args.find("payload");
    return v ? json::to_compact_json(*v) : "null";
}

// These names are part of the "window-event" payload that tests compare. The switch has no
// default, so a kind without a case falls through to the empty name.
std::string_view kind_name(WindowEventKind kind) {
    switch (kind) {
        case WindowEventKind::CloseRequested:
            return "close-requested";
        case WindowEventKind::Destroyed:
            return "destroyed";
        case WindowEventKind::Focused:
            return "focused";
        case WindowEventKind::ScaleFactorChanged:
            return "scale-factor-changed";
        case WindowEventKind::Moved:
            return "moved";
        case WindowEventKind::Resized:
            return "resized";
    }
    return "";
}

// A window operation answers null, or the text of its failure.
void settle_window_operation(CommandReply& reply, const ShellResult<void>& done) {
    if (done)
        reply.resolve_null();
    else
        reply.reject_text(done.error().message());
}

// The test program's commands: each is given the call, its arguments and the number of calls that
// reached the handler before it.
void echo(ShellCore&, CommandCall& call, json::Value& args, int) {
    // Raw bytes are answered by their count alone: three bytes give {"bytes":3}.
    if (const auto* bytes = std::get_if<BytesArguments>(&call.arguments))
        call.reply.resolve_json("{\"bytes\":" + std::to_string(bytes->bytes.size()) + "}");
    else
        call.reply.resolve(args);
}

void fail(ShellCore&, CommandCall& call, json::Value&, int) {
    // fail_all spells out the same message, code and key by hand, so change both together.
    call.reply.reject_ui_error("다른 작업을 처리 중입니다. 끝난 뒤 다시 시도하세요", false, "busy",
                               RejectionText{"codecs.busy", "{}"});
}

// The refusal "fail" gives, as an event to every window.
void fail_all(ShellCore& shell, CommandCall& call, json::Value&, int) {
    (void)shell.emit_all(
        "failed",
        R"({"message":"다른 작업을 처리 중입니다. 끝난 뒤 다시 시도하세요","repairable":false,"code":"busy"})",
        RejectionText{"codecs.busy", "{}"});
    call.reply.resolve_null();
}

void later(ShellCore& shell, CommandCall& call, json::Value& args, int) {
    // The reply moves into the task, so the call is answered after the command handler has
    // returned, on a blocking pool thread or, without pools, on the main thread. Neither
    // call.reply nor args may be used here afterwards.
    boost::asio::post(
        shell.blocking_executor(),
        [reply = std::move(call.reply), value = std::move(args)]() mutable { reply.resolve(value); });
}

void count_calls(ShellCore&, CommandCall& call, json::Value&, int before) {
    // The first call to reach the program gets 0; see the handler in install_test_program for what
    // counts.
    call.reply.resolve_json(std::to_string(before));
}

void emit_to(ShellCore& shell, CommandCall& call, json::Value& args, int) {
    (void)shell.emit_to(text_of(args, "label"), text_of(args, "event"), payload_of(args));
    call.reply.resolve_null();
}

void emit_all(ShellCore& shell, CommandCall& call, json::Value& args, int) {
    (void)shell.emit_all(text_of(args, "event"), payload_of(args));
    call.reply.resolve_null();
}

void open_main(ShellCore& shell, CommandCall& call, json::Value&, int) {
    // Dereferenced unchecked: the window definitions must hold one labelled "main".
    settle_window_operation(call.reply, shell.create_window(*config::find_window_definition("main")));
}

void show(ShellCore& shell, CommandCall& call, json::Value& args, int) {
    settle_window_operation(call.reply, shell.show(text_of(args, "label")));
}

void destroy(ShellCore& shell, CommandCall& call, json::Value& args, int) {
    settle_window_operation(call.reply, shell.destroy(text_of(args, "label")));
}

void quit(ShellCore& shell, CommandCall& call, json::Value&, int) {
    // Answered before exit(), which stops the main loop and with it the work still queued there.
    call.reply.resolve_null();
    shell.exit(3);
}

// Ties a command's name to its function. The function must settle call.reply or hand it on, as
// `later` does, and may move from args.
struct TestCommand {
    std::string_view name;
    void (*run)(ShellCore& shell, CommandCall& call, json::Value& args, int before);
};

// Searched from the top by exact name, so a name given twice would reach only its first entry.
constexpr TestCommand kTestCommands[] = {
    {"echo", echo},       {"fail", fail},         {"later", later},         {"calls", count_calls},
    {"emit_to", emit_to}, {"emit_all", emit_all}, {"open_main", open_main}, {"show", show},
    {"destroy", destroy}, {"quit", quit},         {"fail_all", fail_all},
};

}  // namespace

// The handlers hold `shell` by reference and are stored in it, so they must not be used beyond its
// life. `ready` is fulfilled at the end of the setup routine, once the tray and the shortcut
// exist.
void install_test_program(ShellCore& shell, std::shared_ptr<std::promise<void>> ready) {
    auto calls = std::make_shared<std::atomic<int>>(0);
    shell.set_command_handler([&shell, calls](CommandCall& call) {
        // Counted before the arguments are parsed, so a call with bad arguments counts too. The
        // counter is shared by copies of the handler and atomic.
        const int before = (*calls)++;
        auto args = call.parse_arguments();
        if (!args) {
            call.reply.reject_text(args.error().display());
            return true;
        }
        const auto command = std::ranges::find(kTestCommands, call.name, &TestCommand::name);
        if (command == std::end(kTestCommands)) {
            // A command not in the table is taken back out of the count: after "echo" and an
            // unknown name, "calls" answers 1, not 2.
            --*calls;
            return false;
        }
        command->run(shell, call, *args, before);
        return true;
    });
    shell.set_window_event_handler([&shell](std::string_view label, WindowEvent& event) {
        // ShellCore destroys a window whose close is not prevented, so these three stay open and
        // any other goes. The event is sent to the pages either way.
        if (event.kind() == WindowEventKind::CloseRequested &&
            (label == "main" || label == "panel" || label == "popup"))
            event.prevent_close();
        json::JsonWriter w;
        w.begin_object().key("label").string(label).key("kind").string(kind_name(event.kind()));
        // Only focus events carry this key, as in
        // {"label":"main","kind":"focused","focused":true}.
        if (event.kind() == WindowEventKind::Focused) w.key("focused").boolean(event.gained_focus());
        w.end_object();
        (void)shell.emit_all("window-event", w.text());
    });
    shell.set_second_instance_handler([&shell](std::vector<std::string> argv, std::string cwd) {
        json::JsonWriter w;
        w.begin_object().key("argv").begin_array();
        for (const auto& a : argv) w.string(a);
        w.end_array().key("cwd").string(cwd).end_object();
        (void)shell.emit_all("second-instance", w.text());
    });
    shell.set_setup_routine([&shell, ready]() -> ShellResult<void> {
        TrayDefinition tray;
        tray.id = kTrayId;
        tray.tooltip = "KESTOVAN";
        tray.icon = config::default_window_icon();
        tray.menu = {{"open", "열기"}, {"settings", "설정"}, {"pad", "임시 패드"}, {"quit", "종료"}};
        tray.show_menu_on_left_click = false;
        // The id is put between quotes without escaping, so the menu ids above must hold no quote
        // or backslash.
        tray.on_menu_item = [&shell](std::string_view id) {
            (void)shell.emit_all("tray-item", "\"" + std::string(id) + "\"");
        };
        tray.on_icon_event = [&shell](const TrayIconEvent& e) {
            json::JsonWriter w;
            w.begin_object().key("left").boolean(e.button == MouseButton::Left);
            w.key("up").boolean(e.state == ButtonState::Up).end_object();
            (void)shell.emit_all("tray-icon", w.text());
        };
        // An error returned from here or from the shortcut below makes ShellCore::start's work
        // print it and exit with 101.
        if (auto made = shell.create_tray(std::move(tray)); !made) return made;
        auto registered =
            shell.register_shortcut(kShortcut, [&shell](std::string_view accelerator, ShortcutState state) {
                json::JsonWriter w;
                w.begin_object().key("accelerator").string(accelerator);
                w.key("pressed").boolean(state == ShortcutState::Pressed).end_object();
                (void)shell.emit_all("shortcut", w.text());
            });
        if (!registered) return registered;
        // Last, so that whoever waits finds the tray and the shortcut in place. A promise takes
        // one value, so the routine must run only once.
        ready->set_value();
        return {};
    });
}

// Events ahead of the wanted one are used up: with a, b and c waiting, asking for c drops a and b.
// The loop has no limit of its own; it ends on a match or when next_event throws.
Event ShellDriver::next_event_named(std::string_view label, std::string_view name) {
    while (true) {
        auto event = next_event(label);
        if (event.event == name) return event;
    }
}

namespace {

// Queued work is run by drain() inside each step, so a test sees its effects as soon as the step
// returns.
class FakeDriver final : public ShellDriver {
public:
    explicit FakeDriver(const std::filesystem::path& folder) {
        // Nobody waits on this promise: the drain below runs the setup routine before the
        // constructor ends.
        install_test_program(shell_, std::make_shared<std::promise<void>>());
        auto channel = ControlChannel::open(shell_, folder / "control.sock");
        if (!channel) throw std::runtime_error(channel.error().message());
        control_ = std::move(*channel);
        shell_.start();
        shell_.drain();
    }

    ShellCore& shell() override { return shell_; }

    Reply call(std::string_view label, std::string_view cmd, std::string_view args) override {
        auto reply = shell_.call(label, cmd, args);
        shell_.drain();
        // After the drain no queued work is left to answer it, so waiting longer would not help.
        if (!reply->settled) throw std::runtime_error("the call was not answered");
        return {reply->ok, reply->json};
    }

    Reply call_bytes(std::string_view label, std::string_view cmd, std::string_view bytes) override {
        auto reply = shell_.call_bytes(label, cmd, std::string(bytes));
        shell_.drain();
        return {reply->ok, reply->json};
    }

    Event next_event(std::string_view label) override {
        shell_.drain();
        const auto heard = shell_.events_for(label);
        // events_for gives the whole list heard so far; the cursor counts how many of them this
        // label's reader has had, starting at 0. With two heard and the cursor at 2, there is
        // nothing new and the call throws.
        auto& cursor = cursors_[std::string(label)];
        if (cursor >= heard.size()) throw std::runtime_error("no event for " + std::string(label));
        const auto& e = heard[cursor++];
        return {e.event, e.payload};
    }

    json::Value control(std::string_view request) override {
        auto value = control_request(control_->path(), request);
        // Drained before the result is looked at, so work the request queued is run even if the
        // request failed.
        shell_.drain();
        if (!value) throw std::runtime_error(value.error().message());
        return std::move(*value);
    }

private:
    FakeShell shell_;
    // Declared after shell_, so it is destroyed first and never outlives the shell it was opened
    // on.
    std::unique_ptr<ControlChannel> control_;
    std::map<std::string, std::size_t> cursors_;
};

// The loop runs on the thread of running_, so nothing is drained here; calls and events pass
// through the page channels instead.
class WebDriver final : public ShellDriver {
public:
    explicit WebDriver(const std::filesystem::path& folder) {
        auto channel = ControlChannel::open(running_.shell(), folder / "control.sock");
        if (!channel) throw std::runtime_error(channel.error().message());
        control_ = std::move(*channel);
        // Every defined window gets a channel, whether or not the window has been created, so a
        // test can call from a label before opening it.
        for (const auto& def : config::window_definitions())
            pages_.emplace(std::string(def.label),
                           std::make_unique<PageChannel>(running_.port(), def.label, running_.token()));
    }

    ~WebDriver() override {
        // The pages go first, then the control channel, and the shell last as a member, so no
        // client is left when the loop is stopped.
        pages_.clear();
        control_.reset();
    }

    ShellCore& shell() override { return running_.shell(); }

    Reply call(std::string_view label, std::string_view cmd, std::string_view args) override {
        auto reply = page(label).call(cmd, args);
        return {reply.ok, reply.json};
    }

    Reply call_bytes(std::string_view label, std::string_view cmd, std::string_view bytes) override {
        auto reply = page(label).call_bytes(cmd, bytes);
        return {reply.ok, reply.json};
    }

    Event next_event(std::string_view label) override {
        auto e = page(label).next_event();
        return {e.event, e.payload};
    }

    json::Value control(std::string_view request) override {
        auto value = control_request(control_->path(), request);
        if (!value) throw std::runtime_error(value.error().message());
        return std::move(*value);
    }

private:
    // An unknown label throws std::out_of_range.
    PageChannel& page(std::string_view label) { return *pages_.at(std::string(label)); }

    RunningWebShell running_;
    std::unique_ptr<ControlChannel> control_;
    std::map<std::string, std::unique_ptr<PageChannel>> pages_;
};

}  // namespace

RunningWebShell::RunningWebShell(WebShellOptions options) : context_(*config::create_context()) {
    auto shell = WebShell::create(context_, std::move(options));
    if (!shell) throw std::runtime_error(shell.error().message());
    shell_ = std::move(*shell);
    auto ready = std::make_shared<std::promise<void>>();
    auto setup_done = ready->get_future();
    // Must come before the thread starts, or the loop could look for a setup routine that is not
    // there yet.
    install_test_program(*shell_, ready);
    loop_ = std::thread([this] { exit_code_ = shell_->run(); });
    // Holds the constructor until the setup routine has finished on the loop's thread, so callers
    // find the program ready.
    setup_done.wait();
}

RunningWebShell::~RunningWebShell() {
    // Not joinable after join(), when the loop has already ended and needs no exit().
    if (loop_.joinable()) {
        // Ends a loop still running; a code given earlier, such as the 3 of "quit", is kept by the
        // shell.
        shell_->exit(0);
        loop_.join();
    }
}

std::uint16_t RunningWebShell::port() const { return shell_->port(); }
const std::string& RunningWebShell::token() const { return shell_->token(); }

int RunningWebShell::join() {
    // Does not ask the shell to exit, so something else must, such as the "quit" command. Joining
    // first also makes the loop thread's write to exit_code_ visible here; a second call returns
    // the same code at once.
    if (loop_.joinable()) loop_.join();
    return exit_code_;
}

TemporaryFolder::TemporaryFolder() {
    // An array, not a pointer to a literal, because mkdtemp writes the folder's real name over the
    // X characters.
    char pattern[] = "/tmp/ostrel-shell-XXXXXX";
    if (!::mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ec;
    // The error_code form reports a failed removal without throwing, which a destructor must not
    // do.
    std::filesystem::remove_all(path_, ec);
}

std::unique_ptr<ShellDriver> make_driver(ShellKind kind, const std::filesystem::path& folder) {
    if (kind == ShellKind::Fake) return std::make_unique<FakeDriver>(folder);
    return std::make_unique<WebDriver>(folder);
}

}  // namespace ostrel::desktop::shell::testing
