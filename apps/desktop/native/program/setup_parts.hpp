#pragma once
// The program's features as start-up and the setup routine start them.
#include "app/setup_parts.hpp"
#include "program/feature_states.hpp"

namespace ostrel::desktop {

class ProgramStartupParts final : public StartupParts {
public:
    storage::StorageResult<void> init_pad_entry_defaults(storage::Database& db) const override;
};

// Over one run's states; the shell, the state and the states outlive the parts.
class ProgramSetupParts final : public SetupParts {
public:
    ProgramSetupParts(shell::Shell& shell, AppState& state, FeatureStates& states)
        : shell_(shell), state_(state), states_(states) {}

    void register_app_hotkey(AppKey key) const override;
    void apply_panel_visibility() const override;
    void update_edge_handle() const override;
    void watch_reservations(std::stop_token stop) const override;
    void register_start_shortcuts(std::stop_token stop) const override;
    // Fills the state's installed-apps cache once, when it is empty; a failure leaves it empty.
    void run_installed_apps_prefetch(std::stop_token stop) const override;
    void watch_surfaces(std::stop_token stop) const override;
    void watch_fullscreen_front(std::stop_token stop) const override;

    // The floating surfaces over the run's shell and settings.
    Surfaces surfaces() const;

private:
    shell::Shell& shell_;
    AppState& state_;
    FeatureStates& states_;
};

}  // namespace ostrel::desktop
