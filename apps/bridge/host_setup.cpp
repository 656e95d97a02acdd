/*
 * Turns the command line into one call of `register_host` or `unregister_host` and one line of
 * output. Arguments are checked in full before the place is worked out, so misuse changes nothing.
 * Each way out goes through `say`, which returns the exit status it is handed.
 */
#include "bridge/host_setup.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "bridge/host_registration.hpp"
#include "ostrel-core/support/utf8_path.hpp"

namespace ostrel::bridge {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUsage =
    "usage: ostrel-bridge-setup install PROGRAM EXTENSION_ID... | ostrel-bridge-setup remove PROGRAM";

// The prefix marks every status but `kSetupDone`. A line that cannot be written is ignored, so the
// status still tells how the work went.
int say(ByteSink& sink, std::string_view line, int status) {
    (void)sink.write_all(fmt::format("{}{}\n", status == kSetupDone ? "" : "ostrel-bridge-setup: ", line));
    (void)sink.flush();
    return status;
}

// Follows `host_browsers()`, so the message lists what this system serves; a browser added there
// needs a name here, or it reads as Chromium.
std::string browser_names() {
    std::string names;
    for (HostBrowser browser : host_browsers()) {
        if (!names.empty()) names += ", ";
        names += browser == HostBrowser::Chrome ? "Chrome"
                 : browser == HostBrowser::Edge ? "Edge"
                                                : "Chromium";
    }
    return names;
}

}  // namespace

int run_host_setup(std::span<const std::string> args, const core::EnvironmentLookup& env, ByteSink& out,
                   ByteSink& errors, std::string_view name) {
    const bool install = !args.empty() && args[0] == "install";
    const bool remove = !args.empty() && args[0] == "remove";
    if (!(install && args.size() >= 3) && !(remove && args.size() == 2))
        return say(errors, kUsage, kSetupUsage);
    const fs::path program = core::path_from_utf8(args[1]);
    if (!program.is_absolute())
        return say(errors, "PROGRAM must be an absolute path: " + args[1], kSetupUsage);
    // For a removal there are exactly two arguments, so this span is empty.
    for (const std::string& id : args.subspan(2))
        if (!is_extension_id(id))
            return say(errors, "not an extension id (32 letters from a to p): " + id, kSetupUsage);

    const auto config_folder = core::local_app_data_folder(env);
    if (!config_folder) return say(errors, "no folder for the user's settings (LOCALAPPDATA)", kSetupFailed);
    const fs::path place = host_place(name, program, *config_folder);
    if (remove) {
        if (auto done = unregister_host(name, place); !done) return say(errors, done.error(), kSetupFailed);
        return say(out, fmt::format("removed {} from {}", name, browser_names()), kSetupDone);
    }
    HostManifest manifest{std::string(name), args[1], {}};
    // Keeps the first of each id in the order given: a, b, a becomes a, b.
    for (const std::string& id : args.subspan(2))
        if (std::ranges::find(manifest.extension_ids, id) == manifest.extension_ids.end())
            manifest.extension_ids.push_back(id);
    if (auto done = register_host(manifest, place); !done) return say(errors, done.error(), kSetupFailed);
    return say(out,
               fmt::format("registered {} with {}: {}", name, browser_names(), core::path_to_utf8(place)),
               kSetupDone);
}

}  // namespace ostrel::bridge
