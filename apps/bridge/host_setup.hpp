#pragma once
// The ostrel-bridge-setup program, which an installer runs to register the bridge with the browsers
// and its uninstaller to remove it:
//
//     ostrel-bridge-setup install PROGRAM EXTENSION_ID...
//     ostrel-bridge-setup remove PROGRAM
//
// PROGRAM is the bridge's program, absolute; each EXTENSION_ID an extension allowed to start it.
#include <span>
#include <string>
#include <string_view>

#include "bridge/host_manifest.hpp"
#include "bridge/native_io.hpp"
#include "ostrel-core/support/app_folders.hpp"

namespace ostrel::bridge {

inline constexpr int kSetupDone = 0;
inline constexpr int kSetupFailed = 1;
inline constexpr int kSetupUsage = 2;

// `args` without the program's own name. What was done goes to `out` as one line; a failure or a
// misuse to `errors` ("ostrel-bridge-setup: ..."), with the exit status 1 or 2. `name` is the host's
// name (tests register one of their own).
int run_host_setup(std::span<const std::string> args, const core::EnvironmentLookup& env, ByteSink& out,
                   ByteSink& errors, std::string_view name = kHostName);

}  // namespace ostrel::bridge
