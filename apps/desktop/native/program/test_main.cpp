// ostrel-desktop-test: the program as it ships, plus the test-only control channel through which a
// process test plays the person (the tray, close buttons, other programs in front). The channel
// listens on the Unix-domain socket that OSTREL_CONTROL_SOCKET names; without it, none is opened.
#include <cstdlib>
#include <memory>

#include "app/run_app.hpp"
#include "process/fatal.hpp"
#include "program/services.hpp"
#include "shell/testing/control_channel.hpp"

int main(int argc, char** argv) {
    using namespace ostrel::desktop;
    RunOptions options = program_run_options(argc, argv);
    options.on_shell_built = [](shell::WebShell& web) -> std::shared_ptr<void> {
        const char* path = std::getenv("OSTREL_CONTROL_SOCKET");
        if (path == nullptr || *path == '\0') return nullptr;
        auto opened = shell::ControlChannel::open(web, path);
        if (!opened) fatal_error("the control channel could not open: " + opened.error().message());
        return std::shared_ptr<shell::ControlChannel>(std::move(*opened));
    };
    return run_app(options);
}
