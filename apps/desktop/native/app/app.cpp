/*
 * Looks for the autostart flag on the command line and builds the home window's handle from the
 * application's parts.
 */
#include "app/app.hpp"

#include <algorithm>

#include "app/home_window.hpp"

namespace ostrel::desktop {

bool has_autostart_argument(const std::vector<std::string>& args) {
    return std::ranges::find(args, kAutostartArgument) != args.end();
}

// Dereferences `state.storage`, so storage must be set before the first call.
Home App::home() const { return Home{shell, home_window, *state.storage, platform_services}; }

}  // namespace ostrel::desktop
