// Starts as the program would, as far as the single-instance guard: with RUN_FOLDER and the command
// line after it. Exits 0 when a running instance took the command line, 3 when it would have been the
// running one itself, 4 when the running one did not answer in time, 1 on an error (printed).
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "config/app_config.hpp"
#include "shell/single_instance.hpp"

int main(int argc, char** argv) {
    using namespace ostrel::desktop;
    if (argc < 2) return 2;
    std::vector<std::string> args{argv[0]};
    for (int i = 2; i < argc; ++i) args.emplace_back(argv[i]);
    std::error_code ec;
    auto guard = shell::SingleInstance::acquire(argv[1], config::kIdentifier, args,
                                                std::filesystem::current_path(ec).string());
    if (!guard) {
        std::fprintf(stderr, "%s\n", guard.error().message().c_str());
        return 1;
    }
    if (const auto* unanswered = std::get_if<shell::SingleInstance::Unanswered>(&*guard)) {
        std::fprintf(stderr, "%s\n", unanswered->message.c_str());
        return 4;
    }
    return std::holds_alternative<shell::SingleInstance::HandedOver>(*guard) ? 0 : 3;
}
