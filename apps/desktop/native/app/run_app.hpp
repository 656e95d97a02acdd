#pragma once
// The desktop program from its start to the end of its event loop.
//
//     RunOptions options;
//     options.args = program_arguments(argc, argv);
//     options.platform_services = &desktop_platform_services();
//     options.startup_parts = &startup_parts;
//     options.make_features = make_run_features;   // the features' states, setup parts and commands
//     return run_app(options);
//
// In order: the WebView2 check (packaged installs only); the data folder; the single-instance guard
// (a later start hands its command line to the running program and ends with 0 before it touches the
// library); the library; the four start-up steps; the application state; the configuration on a thread
// with an 8 MiB stack; the shell; the features' states for the run; the second-start notice, the setup
// routine, the window-event handler and the command handler; the event loop. Once setup has run, the home
// window's address goes to standard output ("ready URL"), then "shown LABEL WIDTH HEIGHT URL" for each window
// shown then and for each window shown later while no page holds it. SIGINT and SIGTERM end the loop like
// "quit"; the program's threads are stopped and the library closed before run_app returns the loop's exit
// code.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "app/machine.hpp"
#include "app/platform_services.hpp"
#include "app/run_features.hpp"
#include "app/setup_parts.hpp"
#include "process/own_process.hpp"  // program_arguments
#include "shell/web_shell.hpp"

namespace ostrel::desktop {

// The WebView2 check, for a packaged install only: false when the runtime is missing and start-up ends
// (with exit code 0) after logging it and, unless "--autostart", offering to install it.
bool webview2_present(const PlatformServices& platform, const std::vector<std::string>& args);

// The start-up steps, in their order: "locale", "whats-new", "pad-entry", "basic-pack". A failed step is
// logged under its name and the next one runs.
void run_startup_steps(storage::Database& db, const PlatformServices& platform, const StartupParts& parts);

struct RunOptions {
    // The command line, the program path first.
    std::vector<std::string> args;
    // Test builds only: called when the shell is built, before its loop runs; what it returns is kept
    // until the loop has ended and goes before the shell does.
    std::function<std::shared_ptr<void>(shell::WebShell&)> on_shell_built;
    // What the program asks of the system, what start-up asks of the features before the state exists,
    // and the features for the run, made once the shell and the state do; all three must be given.
    const PlatformServices* platform_services = nullptr;
    const StartupParts* startup_parts = nullptr;
    std::function<std::unique_ptr<RunFeatures>(const FeatureWiring&)> make_features;
    // The computer the program runs on, made once the data folder is known; none: the simulated
    // desktop, its drives under the data folder.
    std::function<std::unique_ptr<Machine>(const std::filesystem::path& data_folder)> machine;
};

// The exit code: 0 after quit, a signal or a hand-over to the running program, 101 when setup failed.
// Other fatal errors end the process inside.
int run_app(const RunOptions& options);

}  // namespace ostrel::desktop
