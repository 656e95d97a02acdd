/*
 * Forwards each start-up step to the feature's own free function, bundling the run's shared states
 * afresh for each call that needs them. The parts hold only references, so what one step changes
 * in those states is there for the next. Watchers are handed the caller's stop token.
 */
#include "program/setup_parts.hpp"

#include "app/reservation_watcher.hpp"
#include "app_keys/app_keys.hpp"
#include "pad_entry/pad_entry.hpp"
#include "runs/start_methods.hpp"
#include "surfaces/panel_visibility.hpp"
#include "surfaces/surfaces.hpp"

namespace ostrel::desktop {

storage::StorageResult<void> ProgramStartupParts::init_pad_entry_defaults(storage::Database& db) const {
    // The desktop:: qualifier selects the free function; without it the name would find this
    // member.
    return desktop::init_pad_entry_defaults(db);
}

Surfaces ProgramSetupParts::surfaces() const {
    // Storage and the surface host are dereferenced here, so both must be set before a step that
    // uses the surfaces.
    return Surfaces{shell_, *state_.storage, states_.surfaces, *states_.surface_host};
}

void ProgramSetupParts::register_app_hotkey(AppKey key) const {
    desktop::register_app_hotkey(AppKeys{surfaces(), states_.key_states, states_.captures}, key);
}

void ProgramSetupParts::apply_panel_visibility() const { desktop::apply_panel_visibility(surfaces()); }

void ProgramSetupParts::update_edge_handle() const { desktop::update_edge_handle(surfaces()); }

void ProgramSetupParts::watch_reservations(std::stop_token stop) const {
    desktop::watch_reservations(shell_, state_, std::move(stop));
}

void ProgramSetupParts::register_start_shortcuts(std::stop_token stop) const {
    runs::register_start_shortcuts(
        runs::StartShortcuts{shell_, state_, states_.start_shortcuts, states_.key_states, states_.captures},
        std::move(stop));
}

// The stop token is ignored: once begun, the listing runs to its end.
void ProgramSetupParts::run_installed_apps_prefetch(std::stop_token) const {
    if (!state_.platform || state_.installed_apps->get()) return;
    auto apps = state_.platform->list_installed_apps();
    if (apps) state_.installed_apps->set(std::move(*apps));  // a failure is dropped
}

void ProgramSetupParts::watch_surfaces(std::stop_token stop) const {
    desktop::watch_surfaces(surfaces(), state_.clock, std::move(stop));
}

void ProgramSetupParts::watch_fullscreen_front(std::stop_token stop) const {
    desktop::watch_fullscreen_front(surfaces(), std::move(stop));
}

}  // namespace ostrel::desktop
