#pragma once
// The features that start-up and the setup routine start: the pad's first-run defaults, the app keys,
// the panel and edge handle, and the program's threads (the reservation watcher, the start shortcuts,
// the installed-apps prefetch, the surface and full-screen watchers). The frame knows them only
// through these interfaces: the program's are made in program/, above every feature, and a test
// implements them to watch the order of the calls.
#include <stop_token>

#include "app_keys/app_keys.hpp"
#include "ostrel-storage/database.hpp"

namespace ostrel::desktop {

// What start-up asks of the features before the state exists.
class StartupParts {
public:
    virtual ~StartupParts() = default;

    // The start-up step "pad-entry".
    virtual storage::StorageResult<void> init_pad_entry_defaults(storage::Database& db) const = 0;
};

// What the setup routine starts, over the states the features keep for the run: each call reaches
// the states and services its feature uses, and nothing else.
class SetupParts {
public:
    virtual ~SetupParts() = default;

    virtual void register_app_hotkey(AppKey key) const = 0;
    virtual void apply_panel_visibility() const = 0;
    virtual void update_edge_handle() const = 0;

    // The threads' bodies, each on a thread of its own from setup until the program's threads stop.
    virtual void watch_reservations(std::stop_token stop) const = 0;
    virtual void register_start_shortcuts(std::stop_token stop) const = 0;
    virtual void run_installed_apps_prefetch(std::stop_token stop) const = 0;
    virtual void watch_surfaces(std::stop_token stop) const = 0;
    virtual void watch_fullscreen_front(std::stop_token stop) const = 0;
};

}  // namespace ostrel::desktop
