/*
 * Keeps the program's handlers and brings the shell's news to them on one loop, main_. Window
 * events, close requests and later starts may come from other threads; each is posted to main_,
 * where the handler is fetched under mutex_ and called with the mutex released, so a handler may
 * call back into the shell. Events for the pages go the other way, through the transport's
 * deliver_event. Handlers are set first, then start() queues the setup routine, then the loop runs
 * until exit() stops it.
 */
#include "shell/shell_core.hpp"

#include <algorithm>
#include <boost/asio/post.hpp>
#include <cstdio>
#include <utility>

namespace ostrel::desktop::shell {

namespace asio = boost::asio;
namespace sim = platform::sim;

namespace {
std::unique_ptr<sim::SimDesktop> desktop_of_its_own() {
    // One 1920 × 1080 monitor; the work area leaves the taskbar's 40 pixels at the bottom.
    auto desktop = std::make_unique<sim::SimDesktop>(core::system_clock());
    desktop->add_monitor(
        {.bounds = {0, 0, 1920, 1080}, .work = std::nullopt, .primary = true, .device = {}, .scale = 1.0});
    return desktop;
}
}  // namespace

// Members are built in the order the class declares them, so owned_desktop_ is there when windows_
// takes a reference to it. The later initializers read options_, since the parameter has been
// moved from. The system_parts factory is handed *this before the derived transport is built.
ShellCore::ShellCore(const config::AppContext& context, Options options, sim::SimDesktop* desktop)
    : context_(context),
      options_(std::move(options)),
      owned_desktop_(desktop ? nullptr : desktop_of_its_own()),
      windows_(desktop ? *desktop : *owned_desktop_, *this),
      tray_(main_, windows_),
      shortcuts_(main_),
      dialogs_(main_, options_.dialog_folder),
      router_(*this, main_),
      system_(options_.system_parts ? options_.system_parts(main_, *this) : SystemParts{}) {
    if (!options_.pools_on_main_thread) {
        tasks_ = std::make_unique<WorkerPool>(options_.task_threads);
        blocking_ = std::make_unique<WorkerPool>(options_.blocking_threads);
    }
}

// Runs before any member is destroyed, so a task that is just ending still finds main_, the
// windows and the handlers.
ShellCore::~ShellCore() { stop_pools(); }

void ShellCore::stop_pools() {
    // Work still queued on the pools may reach back into the shell: end it before the shell goes.
    for (auto* pool : {tasks_.get(), blocking_.get()}) {
        // Null when the pools run on the main thread.
        if (!pool) continue;
        pool->stop();
        pool->join();
    }
}

// ---- The application ----

void ShellCore::set_setup_routine(SetupRoutine setup) {
    std::lock_guard lock(mutex_);
    setup_ = std::move(setup);
}

void ShellCore::set_command_handler(CommandHandler handler) {
    router_.set_command_handler(std::move(handler));
}

void ShellCore::set_arrival_handler(CommandHandler handler) {
    router_.set_arrival_handler(std::move(handler));
}

void ShellCore::set_window_event_handler(WindowEventHandler handler) {
    std::lock_guard lock(mutex_);
    // Held by shared_ptr so that work on the main thread can keep the handler it fetched while
    // another is set here.
    window_event_handler_ = std::make_shared<WindowEventHandler>(std::move(handler));
}

void ShellCore::set_second_instance_handler(SecondInstanceHandler handler) {
    std::lock_guard lock(mutex_);
    second_instance_handler_ = std::make_shared<SecondInstanceHandler>(std::move(handler));
}

void ShellCore::exit(int code) {
    {
        std::lock_guard lock(mutex_);
        // The first code stays: exit(3) followed by exit(0) leaves 3, though exit_requested is
        // still told 0 the second time.
        if (!exit_code_) exit_code_ = code;
    }
    // Outside the lock, so that an exit_requested override can call exit_code() without a
    // deadlock.
    main_.stop();
    exit_requested(code);
}

std::optional<int> ShellCore::exit_code() const {
    std::lock_guard lock(mutex_);
    return exit_code_;
}

asio::any_io_executor ShellCore::task_executor() {
    if (tasks_) return tasks_->get_executor();
    return main_.get_executor();
}

asio::any_io_executor ShellCore::blocking_executor() {
    if (blocking_) return blocking_->get_executor();
    return main_.get_executor();
}

void ShellCore::start() {
    for (const auto& definition : context_.windows)
        if (definition.create_at_start) (void)windows().create_window(definition);
    asio::post(main_, [this] {
        SetupRoutine setup;
        {
            std::lock_guard lock(mutex_);
            // Copied out so that the routine runs unlocked: it may set handlers or call exit(),
            // which take mutex_ themselves.
            setup = setup_;
        }
        if (!setup) return;
        if (auto done = setup(); !done) {
            std::fprintf(stderr, "error while running KESTOVAN: %s\n", done.error().message().c_str());
            // Gives 101 only if no code is set yet; a routine that called exit(3) and then failed
            // still leaves 3.
            exit(101);
        }
    });
}

void ShellCore::notify_second_instance(std::vector<std::string> argv, std::string cwd) {
    asio::post(main_, [this, argv = std::move(argv), cwd = std::move(cwd)]() mutable {
        std::shared_ptr<SecondInstanceHandler> handler;
        {
            std::lock_guard lock(mutex_);
            // Looked up when the work runs, not when it was posted, so a handler set in between
            // gets the news.
            handler = second_instance_handler_;
        }
        if (handler) (*handler)(std::move(argv), std::move(cwd));
    });
}

// ---- Window events ----

void ShellCore::window_events(LabelledWindowEvents events) {
    asio::post(main_, [this, events = std::move(events)]() mutable {
        std::shared_ptr<WindowEventHandler> handler;
        {
            std::lock_guard lock(mutex_);
            handler = window_event_handler_;
        }
        if (!handler) return;
        // The batch is one piece of work: its events keep their order and go to the same handler,
        // even if that handler sets another midway.
        for (auto& [label, event] : events) (*handler)(label, event);
    });
}

void ShellCore::close_requested(const std::string& label) {
    asio::post(main_, [this, label] {
        std::shared_ptr<WindowEventHandler> handler;
        {
            std::lock_guard lock(mutex_);
            handler = window_event_handler_;
        }
        auto event = WindowEvent::close_requested();
        if (handler) (*handler)(label, event);
        // The handler got `event` by reference, so its prevent_close() shows here. With no handler
        // set, the window is destroyed.
        if (!event.close_prevented()) (void)windows().destroy(label);
    });
}

// ---- Events to pages ----

ShellResult<void> ShellCore::emit_all(std::string_view event, std::string_view payload_json) {
    deliver_event(nullptr, event, payload_json, {});
    return {};
}

ShellResult<void> ShellCore::emit_all(std::string_view event, std::string_view payload_json,
                                      const RejectionText& text) {
    deliver_event(nullptr, event, payload_json, text);
    return {};
}

ShellResult<void> ShellCore::emit_to(std::string_view label, std::string_view event,
                                     std::string_view payload_json) {
    // deliver_event takes a pointer to a string, where null means all windows; this copy lives
    // until the call returns.
    const std::string target(label);
    deliver_event(&target, event, payload_json, {});
    return {};
}

// ---- The command channel ----

void ShellCore::page_focused(std::string label) {
    asio::post(main_, [this, label = std::move(label)] { (void)windows().set_focus(label); });
}

}  // namespace ostrel::desktop::shell
