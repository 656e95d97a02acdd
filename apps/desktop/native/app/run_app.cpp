#include "app/run_app.hpp"

#include <sqlite3.h>

#include <boost/asio/signal_set.hpp>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>

#include "app/home_window.hpp"
#include "app/machine.hpp"
#include "app/setup.hpp"
#include "app/whats_new.hpp"
#include "app/window_events.hpp"
#include "config/app_context.hpp"
#include "ostrel-core/support/memory.hpp"
#include "ostrel-core/support/utf8_path.hpp"
#include "ostrel-core/text/unicode.hpp"
#include "ostrel-storage/data_folder.hpp"
#include "ostrel-storage/settings.hpp"
#include "process/log.hpp"
#include "process/own_process.hpp"
#include "process/ui_locale.hpp"
#include "shell/single_instance.hpp"

namespace ostrel::desktop {
namespace {

namespace fs = std::filesystem;

// The configuration is built where a large stack is sure to hold it.
constexpr std::size_t kContextStackBytes = 8 * 1024 * 1024;

constexpr std::string_view kShellFailed = "error while running KESTOVAN: ";

// Fatal start-up errors go to the log as well, the one place a person may find them.
[[noreturn]] void fatal_logged(const std::string& message) {
    write_log_line("startup", message);
    fatal_error(message);
}

storage::StorageResult<storage::Database> open_library(const fs::path& data_folder) {
    const fs::path path = storage::database_path(data_folder);
    const std::string name = core::path_to_utf8(path);
    if (!core::is_valid_utf8(name) || name.find('\0') != std::string::npos)
        return std::unexpected(
            storage::StorageError::sqlite(SQLITE_CANTOPEN, "the library's path is not Unicode text"));
    return storage::open_database(path);
}

config::AppContext build_context() {
    std::optional<config::AppContext> context;
    if (!run_on_large_stack(kContextStackBytes, "create-context",
                            [&] { context = config::create_context(); }))
        fatal_logged("unable to create thread with 8MiB stack");
    if (!context) fatal_logged("the generated context failed during its creation");
    return std::move(*context);
}

void print_line(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

// Where to find the pages, on standard output: once setup has run, the home window's address and each
// window shown then with its size; afterwards each window shown while no page holds it (one hidden
// before, or whose page was closed), so that whoever opens the pages can open it again.
class WindowAnnouncer {
public:
    WindowAnnouncer(shell::WebShell& web, Machine& machine) : web_(web), machine_(machine) {}

    void start() {
        std::lock_guard lock(mutex_);
        started_ = true;
        print_line("ready " + web_.window_url("main") + "\n");
        for (const std::string& label : web_.window_labels())
            if (web_.is_visible(label).value_or(false)) print_shown(label);
    }
    void shown(std::string_view label) {
        std::lock_guard lock(mutex_);
        if (started_ && web_.channel_count(label) == 0) print_shown(label);
    }

private:
    void print_shown(std::string_view label) {
        const auto size = web_.inner_size(label);
        if (!size) return;
        const std::string url = web_.window_url(label);
        print_line("shown " + std::string(label) + " " + std::to_string(size->width) + " " +
                   std::to_string(size->height) + " " + url + "\n");
        machine_.open_page(url);
    }

    shell::WebShell& web_;
    Machine& machine_;
    std::mutex mutex_;
    bool started_ = false;
};

}  // namespace

bool webview2_present(const PlatformServices& platform, const std::vector<std::string>& args) {
    if (!platform.is_packaged_app()) return true;
    auto version = platform.webview2_version();
    if (version) return true;  // the version itself does not matter
    write_log_line("startup", "WebView2 unavailable: " + version.error().reason());
    // A start at sign-in ends silently; a start by hand offers the runtime first.
    if (has_autostart_argument(args)) return false;
    if (auto prompted = platform.prompt_webview2_install(); !prompted)
        write_log_line("startup", prompted.error());
    return false;
}

void run_startup_steps(storage::Database& db, const PlatformServices& platform, const StartupParts& parts) {
    struct Step {
        std::string_view target;
        std::function<storage::StorageResult<void>()> run;
    };
    const Step steps[] = {
        {"locale",
         [&] {
             return init_ui_locale(db, platform.user_default_ui_language(),
                                   [&](bool english) { platform.set_platform_english_texts(english); });
         }},
        {"whats-new", [&] { return init_whats_new(db); }},
        {"pad-entry", [&] { return parts.init_pad_entry_defaults(db); }},
        {"basic-pack", [&] { return storage::mark_browser_basics_initialized(db); }},
    };
    for (const Step& step : steps) {
        if (auto done = step.run(); !done) write_log_line(step.target, done.error());
    }
}

int run_app(const RunOptions& options) {
    const PlatformServices& platform = *options.platform_services;
    const std::vector<std::string>& args = options.args;
    // A page or script that goes away must not end the program through a write to it.
    ignore_broken_pipes();
    core::use_few_heap_arenas();

    if (!webview2_present(platform, args)) return kExitNormal;

    const auto data_folder = storage::data_folder_path();
    if (!data_folder) fatal_error(core::kNoRoamingAppDataFolder);  // nothing to log into
    if (auto error = storage::create_data_folder(*data_folder))
        write_log_line("startup",
                       "cannot create " + core::path_to_utf8(*data_folder) + ": " + error.message());

    // A later start hands over here, before it opens the library the running program is using.
    const auto run_folder = shell::default_run_folder();
    if (!run_folder) fatal_logged(std::string(kShellFailed) + "no folder for the single-instance guard");
    std::error_code cwd_error;
    auto guard = shell::SingleInstance::acquire(*run_folder, config::kIdentifier, args,
                                                core::path_to_utf8(fs::current_path(cwd_error)));
    if (!guard) fatal_logged(std::string(kShellFailed) + guard.error().message());
    if (std::holds_alternative<shell::SingleInstance::HandedOver>(*guard)) return kExitNormal;
    if (const auto* unanswered = std::get_if<shell::SingleInstance::Unanswered>(&*guard)) {
        // Not fatal: the running program may wake again, and it is left exactly as it was.
        print_error_line(unanswered->message);
        return kExitUnanswered;
    }

    auto library = open_library(*data_folder);
    if (!library) {
        const std::string cause = library.error().display();
        write_log_line("startup", "cannot open the library: " + cause);
        fatal_error("KESTOVAN could not open its library: " + cause);
    }
    run_startup_steps(*library, platform, *options.startup_parts);

    std::unique_ptr<Machine> owned_machine =
        options.machine ? options.machine(*data_folder)
                        : std::make_unique<SimulatedMachine>(*data_folder / "drives");
    Machine& machine = *owned_machine;
    std::unique_ptr<AppState> state = new_app_state(std::move(*library), [&](engine::AppLookup lookup) {
        return platform.make_platform(machine.systems(), std::move(lookup));
    });
    // The settings every window's page asks for at its start are known before a page asks, so no
    // page's question reads them.
    (void)state->ui_locale.get(*state->storage);
    (void)state->theme.get(*state->storage);
    const config::AppContext context = build_context();
    // The program's windows live on the same desktop as the windows its actions arrange.
    shell::WebShellOptions shell_options;
    shell_options.desktop = &machine.desktop();
    shell_options.pools.dialog_folder = machine.dialog_folder();
    shell_options.pools.system_parts = machine.shell_parts();
    // A browser window takes its icon from its page, not from the program: the pages carry the icon.
    shell_options.page_icon = [&platform] { return page_icon_file(platform); };
    auto made = shell::WebShell::create(context, std::move(shell_options));
    if (!made) fatal_logged(std::string(kShellFailed) + made.error().message());
    std::unique_ptr<shell::WebShell> web_shell = std::move(*made);
    WindowAnnouncer announcer(*web_shell, machine);
    web_shell->set_shown_handler([&announcer](std::string_view label) { announcer.shown(label); });

    const platform::Systems systems = machine.systems();
    const std::unique_ptr<RunFeatures> features =
        options.make_features(FeatureWiring{*web_shell, *state, systems, platform});
    const SetupParts& parts = features->setup_parts();
    HomeWindow home_window;
    BackgroundThreads threads;
    const App app{*web_shell,
                  *state,
                  features->surfaces(),
                  features->key_states(),
                  features->captures(),
                  home_window,
                  threads,
                  platform,
                  args};

    web_shell->adopt_single_instance(std::move(std::get<0>(*guard)));
    web_shell->set_second_instance_handler(
        [home = app.home()](std::vector<std::string> argv, std::string cwd) {
            on_second_instance(home, argv, cwd);
        });
    web_shell->set_setup_routine([app, &parts, &announcer]() -> shell::ShellResult<void> {
        auto done = setup_app(app, parts);
        if (!done) {
            write_log_line("startup", std::string(kShellFailed) + done.error().message());
            return done;
        }
        announcer.start();
        return done;
    });
    web_shell->set_window_event_handler(
        [home = app.home(), surfaces = app.surfaces, &captures = app.captures](std::string_view label,
                                                                               shell::WindowEvent& event) {
            on_window_event(home, surfaces, captures, label, event);
        });
    shell::CommandHandlers handlers = features->command_handlers(app);
    web_shell->set_arrival_handler(std::move(handlers.on_arrival));
    web_shell->set_command_handler(std::move(handlers.on_main));

    int code = kExitNormal;
    {
        // Ctrl-C and a request to terminate end the loop as "quit" does, so the library closes cleanly.
        boost::asio::signal_set signals(web_shell->main_context(), SIGINT, SIGTERM);
        signals.async_wait([&web_shell](const boost::system::error_code& error, int) {
            if (!error) web_shell->exit(kExitNormal);
        });
        std::shared_ptr<void> attached =
            options.on_shell_built ? options.on_shell_built(*web_shell) : nullptr;
        code = web_shell->run();
    }
    // The threads and the shell's pools reach the state: they end first, then the library closes.
    threads.stop_all();
    web_shell.reset();
    state.reset();
    return code;
}

}  // namespace ostrel::desktop
