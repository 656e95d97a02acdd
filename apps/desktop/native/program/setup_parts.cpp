#include "program/setup_parts.hpp"

#include "app/reservation_watcher.hpp"
#include "app_keys/app_keys.hpp"
#include "pad_entry/pad_entry.hpp"
#include "runs/start_methods.hpp"
#include "surfaces/panel_visibility.hpp"
#include "surfaces/surfaces.hpp"

namespace ostrel::desktop {

storage::StorageResult<void> ProgramSetupParts::init_pad_entry_defaults(storage::Database& db) const {
    return desktop::init_pad_entry_defaults(db);
}

void ProgramSetupParts::register_app_hotkey(const AppKeys& keys, AppKey key) const {
    desktop::register_app_hotkey(keys, key);
}

void ProgramSetupParts::apply_panel_visibility(const Surfaces& surfaces) const {
    desktop::apply_panel_visibility(surfaces);
}

void ProgramSetupParts::update_edge_handle(const Surfaces& surfaces) const {
    desktop::update_edge_handle(surfaces);
}

void ProgramSetupParts::watch_reservations(const App& app, std::stop_token stop) const {
    desktop::watch_reservations(app.shell, app.state, std::move(stop));
}

void ProgramSetupParts::register_start_shortcuts(const App& app, std::stop_token stop) const {
    runs::register_start_shortcuts(app, std::move(stop));
}

void ProgramSetupParts::run_installed_apps_prefetch(const App& app, std::stop_token) const {
    if (!app.state.platform || app.state.installed_apps->get()) return;
    auto apps = app.state.platform->list_installed_apps();
    if (apps) app.state.installed_apps->set(std::move(*apps));  // a failure is dropped
}

void ProgramSetupParts::watch_surfaces(const App& app, std::stop_token stop) const {
    desktop::watch_surfaces(app.surfaces, app.state.clock, std::move(stop));
}

void ProgramSetupParts::watch_fullscreen_front(const App& app, std::stop_token stop) const {
    desktop::watch_fullscreen_front(app.surfaces, std::move(stop));
}

}  // namespace ostrel::desktop
