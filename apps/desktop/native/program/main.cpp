// ostrel-desktop: the tray program whose windows are web pages.
#include "app/run_app.hpp"
#include "program/command_handler.hpp"
#include "program/services.hpp"

int main(int argc, char** argv) {
    using namespace ostrel::desktop;
    RunOptions options;
    options.args = program_arguments(argc, argv);
    options.command_handler = make_command_handler;
    options.neighbours = &program_services();
    return run_app(options);
}
