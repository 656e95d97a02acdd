/*
 * Takes the program from a bare shell to its running state in one pass on the main thread. A
 * failed tray or skill conversion returns early and leaves the later steps undone, while a refused
 * sign-in registration is only logged. Work that lasts is handed to threads, each running one
 * method of the shared parts object, so a step that a thread depends on has to come before its
 * start.
 */
#include "app/setup.hpp"

#include "app/home_window.hpp"
#include "app/platform_services.hpp"
#include "app/theme.hpp"
#include "app/tray.hpp"
#include "config/app_config.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-storage/legacy_archive.hpp"
#include "process/log.hpp"
#include "surfaces/surfaces.hpp"

namespace ostrel::desktop {
namespace {

// The threads live as long as the process; one that cannot start leaves the program without a part
// it relies on.
template <class Body>
void start_thread(const App& app, const SetupParts& parts, Body body) {
    if (!app.threads.start([&parts, body](std::stop_token stop) { (parts.*body)(std::move(stop)); })) {
        write_log_line("startup", "failed to spawn thread");
        fatal_error("failed to spawn thread");
    }
}

// A moved program still starts at sign-in: a registration in force is written again for this
// executable.
void keep_sign_in_start(const PlatformServices& platform) {
    // Without a known path there is nothing to register, so the upkeep ends here without a log
    // line.
    const auto exe = platform.current_exe_path();
    if (!exe) return;
    if (auto adopted = platform.migrate_legacy_autostart(*exe); !adopted)
        write_log_line("autostart", "legacy entry not adopted: " + adopted.error().display());
    // Asked after the adoption, so an entry the adoption put in force is rewritten too.
    if (platform.is_autostart_enabled()) {
        if (auto repaired = platform.enable_autostart(*exe); !repaired)
            write_log_line("autostart", "not repaired: " + repaired.error().display());
    }
}

}  // namespace

bool shortcuts_enabled(std::string_view identifier, const core::EnvironmentLookup& env) {
    if (identifier != config::kQaIdentifier) return true;
    return env(kQaShortcutsVariable) == "1";
}

shell::ShellResult<void> setup_app(const App& app, const SetupParts& parts,
                                   const core::EnvironmentLookup& env) {
    const bool qa = app.identifier() == config::kQaIdentifier;

    OSTREL_TRY_VOID(build_tray(app.home(), app.surfaces));

    // Setup reports shell errors only, so a storage failure is carried over as a refusal with its
    // display text.
    const auto to_shell_error = [](const storage::StorageError& error) {
        return shell::ShellError(shell::shell_error::Refused{error.display()});
    };
    OSTREL_TRY_MAP_VOID(to_shell_error,
                        storage::migrate_legacy_compose_skills(*take_lock(*app.state.storage)));

    start_thread(app, parts, &SetupParts::watch_reservations);

    // A QA run skips this, or it would point the sign-in entry at its own executable.
    if (!qa && !app.platform_services.is_packaged_app()) keep_sign_in_start(app.platform_services);

    write_log_line("startup", kReadyLine);

    if (shortcuts_enabled(app.identifier(), env)) {
        parts.register_app_hotkey(AppKey::Bar);
        parts.register_app_hotkey(AppKey::Pad);
        start_thread(app, parts, &SetupParts::register_start_shortcuts);
    }

    apply_theme_to_windows(app.shell, read_stored_theme(*app.state.storage));

    // Comes before the panel step, which therefore finds the home window already open on a normal
    // start.
    if (!has_autostart_argument(app.args)) open_main_window_with_intent(app.home());

    start_thread(app, parts, &SetupParts::run_installed_apps_prefetch);

    parts.apply_panel_visibility();
    parts.update_edge_handle();
    register_surface_windows(app.surfaces);

    // After the registry is filled.
    start_thread(app, parts, &SetupParts::watch_surfaces);
    start_thread(app, parts, &SetupParts::watch_fullscreen_front);
    return {};
}

}  // namespace ostrel::desktop
