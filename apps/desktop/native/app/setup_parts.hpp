#pragma once
// The features that start-up and the setup routine start: the pad's first-run defaults, the app keys,
// the panel and edge handle, and the program's threads (the reservation watcher, the start shortcuts,
// the installed-apps prefetch, the surface and full-screen watchers). The frame knows them only
// through this interface: the program's set is made in program/, above every feature, and a test
// implements it to watch the order of the calls.
#include <stop_token>

#include "app/app.hpp"
#include "ostrel-storage/database.hpp"

namespace ostrel::desktop {

class SetupParts {
public:
    virtual ~SetupParts() = default;

    // The start-up step "pad-entry".
    virtual storage::StorageResult<void> init_pad_entry_defaults(storage::Database& db) const = 0;
    virtual void register_app_hotkey(const AppKeys& keys, AppKey key) const = 0;
    virtual void apply_panel_visibility(const Surfaces& surfaces) const = 0;
    virtual void update_edge_handle(const Surfaces& surfaces) const = 0;

    // The threads' bodies, each on a thread of its own from setup until the program's threads stop.
    virtual void watch_reservations(const App& app, std::stop_token stop) const = 0;
    virtual void register_start_shortcuts(const App& app, std::stop_token stop) const = 0;
    virtual void run_installed_apps_prefetch(const App& app, std::stop_token stop) const = 0;
    virtual void watch_surfaces(const App& app, std::stop_token stop) const = 0;
    virtual void watch_fullscreen_front(const App& app, std::stop_token stop) const = 0;
};

}  // namespace ostrel::desktop
