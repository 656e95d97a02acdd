#pragma once
// The application handle: the frame's whole reach, which start-up builds once the features' states
// exist. It names the shell (windows, events, the main thread), the state, the floating surfaces, the
// app keys, the shortcut capture, the home window's intent, the program's threads, what the program
// asks of the system and the command line. Two take it whole: the setup routine, which starts every
// part, and the program's command handler, which hands each command the part it uses (the commands'
// context). Every other operation takes the states and services it uses. Everything it names lives
// until the program's threads have ended.
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.hpp"
#include "app_keys/app_keys.hpp"
#include "process/background.hpp"
#include "shell/shell.hpp"
#include "shortcuts/shortcut_capture.hpp"
#include "surfaces/surface_state.hpp"

namespace ostrel::desktop {

class HomeWindow;
struct Home;
class PlatformServices;

inline constexpr std::string_view kAutostartArgument = "--autostart";

// True when one of the arguments is exactly "--autostart" (the program path included).
bool has_autostart_argument(const std::vector<std::string>& args);

struct App {
    shell::Shell& shell;
    AppState& state;
    Surfaces surfaces;
    AppKeyStates& key_states;
    ShortcutCaptureSlot& captures;
    HomeWindow& home_window;
    BackgroundThreads& threads;
    const PlatformServices& platform_services;
    // The command line, the program path first.
    const std::vector<std::string>& args;

    AppKeys app_keys() const { return AppKeys{surfaces, key_states, captures}; }
    // The home window's handle (home_window.hpp).
    Home home() const;
    // The configured application identifier.
    std::string_view identifier() const { return shell.context().identifier; }
};

}  // namespace ostrel::desktop
