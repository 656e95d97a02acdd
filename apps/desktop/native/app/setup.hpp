#pragma once
// The setup routine: what needs a running shell, run once on the main thread when the event loop
// starts, before any page's command. In order: the tray; the conversion of skills stored in an older
// shape; the reservation watcher; the upkeep of start at sign-in; the ready line; the app hotkeys and
// the start shortcuts; the windows' theme; the home window unless "--autostart"; the installed-apps
// prefetch; the panel, the edge handle and the surface registry; the surface and full-screen watchers.
#include <string_view>

#include "app/app.hpp"
#include "app/setup_parts.hpp"
#include "ostrel-core/support/app_folders.hpp"

namespace ostrel::desktop {

inline constexpr std::string_view kReadyLine = "KESTOVAN 1.3.2 ready";
inline constexpr std::string_view kQaShortcutsVariable = "OSTREL_QA_SHORTCUTS";

// Shortcuts are on for every identifier but the QA flavour's, which turns them on only when
// OSTREL_QA_SHORTCUTS is exactly "1".
bool shortcuts_enabled(std::string_view identifier,
                       const core::EnvironmentLookup& env = core::process_environment);

// Success, or the error that ends the program: the tray could not be built, or the conversion failed.
// `parts` outlives the program's threads. It takes the whole handle: it starts every part of it.
shell::ShellResult<void> setup_app(const App& app, const SetupParts& parts,
                                   const core::EnvironmentLookup& env = core::process_environment);

}  // namespace ostrel::desktop
