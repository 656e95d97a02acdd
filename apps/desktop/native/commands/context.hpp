#pragma once
// What a command handler is given besides its arguments: the part of the program it works with, the
// log its failures go to, and the window whose page called. The context holds the frame's handle and
// the features' states, and hands a command each part by itself: the shell (through which it reaches
// windows and sends events), the application state, a feature's own state or handle, the home window,
// what the program asks of the system.
#include <boost/asio/any_io_executor.hpp>
#include <string>
#include <string_view>

#include "app/app.hpp"
#include "app/home_window.hpp"
#include "browser/tab_shelf.hpp"
#include "codecs/log_sink.hpp"
#include "library/library_state.hpp"
#include "runs/modes.hpp"
#include "runs/start_methods.hpp"

namespace ostrel::desktop::commands {

// The states of the features above the frame that the commands reach beside the frame's handle; the
// program makes them for a run, a test for its harness.
struct CommandStates {
    runs::StartShortcutState& start_shortcuts;
    runs::ModeSlots& modes;
    library::LibraryState& library;
    browser::TabShelfState& tab_shelf;
};

// Everything every call shares: what it names outlives every call the dispatcher hands out.
struct CommandEnvironment {
    App app;
    CommandStates states;
    LogSink& log;
    // Where async tasks and blocking work run; the shell's own unless a test names others.
    boost::asio::any_io_executor tasks;
    boost::asio::any_io_executor blocking;
};

CommandEnvironment environment_of(const App& app, const CommandStates& states, LogSink& log);

class CommandContext {
public:
    CommandContext(const CommandEnvironment& environment, std::string window)
        : environment_(environment), window_(std::move(window)) {}

    shell::Shell& shell() const { return app().shell; }
    AppState& state() const { return app().state; }
    LogSink& log() const { return environment_.log; }
    // The label of the window whose page made the call.
    std::string_view window() const { return window_; }

    // The frame's parts.
    Home home() const { return app().home(); }
    const PlatformServices& platform_services() const { return app().platform_services; }
    BackgroundThreads& threads() const { return app().threads; }

    // The features' states and handles.
    const Surfaces& surfaces() const { return app().surfaces; }
    AppKeys app_keys() const { return app().app_keys(); }
    AppKeyStates& key_states() const { return app().key_states; }
    ShortcutCaptureSlot& captures() const { return app().captures; }
    runs::StartShortcuts start_shortcuts() const {
        return {shell(), state(), environment_.states.start_shortcuts, key_states(), captures()};
    }
    runs::ModeSlots& modes() const { return environment_.states.modes; }
    library::LibraryState& library() const { return environment_.states.library; }
    browser::TabShelfState& tab_shelf() const { return environment_.states.tab_shelf; }

private:
    const App& app() const { return environment_.app; }

    const CommandEnvironment& environment_;
    std::string window_;
};

}  // namespace ostrel::desktop::commands
