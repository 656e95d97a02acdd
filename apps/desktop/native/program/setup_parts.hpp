#pragma once
// The program's features as start-up and the setup routine start them.
#include "app/setup_parts.hpp"

namespace ostrel::desktop {

class ProgramSetupParts final : public SetupParts {
public:
    storage::StorageResult<void> init_pad_entry_defaults(storage::Database& db) const override;
    void register_app_hotkey(const AppKeys& keys, AppKey key) const override;
    void apply_panel_visibility(const Surfaces& surfaces) const override;
    void update_edge_handle(const Surfaces& surfaces) const override;
    void watch_reservations(const App& app, std::stop_token stop) const override;
    void register_start_shortcuts(const App& app, std::stop_token stop) const override;
    // Fills the state's installed-apps cache once, when it is empty; a failure leaves it empty.
    void run_installed_apps_prefetch(const App& app, std::stop_token stop) const override;
    void watch_surfaces(const App& app, std::stop_token stop) const override;
    void watch_fullscreen_front(const App& app, std::stop_token stop) const override;
};

}  // namespace ostrel::desktop
