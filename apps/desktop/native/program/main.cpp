// ostrel-desktop: the tray program whose windows are web pages.
#include "app/run_app.hpp"
#include "program/services.hpp"

int main(int argc, char** argv) {
    using namespace ostrel::desktop;
    return run_app(program_run_options(argc, argv));
}
