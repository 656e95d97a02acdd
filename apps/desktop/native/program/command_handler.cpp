#include "program/command_handler.hpp"

#include "app/home_window.hpp"

namespace ostrel::desktop {

// Until the command dispatcher arrives it knows only the two calls every home page makes, so the
// home window opens where it is told and closes to the tray; any other name is answered by the shell
// with "Command NAME not found".
shell::CommandHandler make_command_handler(const App& app) {
    return [app](shell::CommandCall& call) {
        if (call.name == "take_main_intent") {
            call.reply.resolve_json(main_intent_json(take_pending_main_intent(app.home_window)));
            return true;
        }
        if (call.name == "close_main_window") {
            dismiss_main_window(app);
            call.reply.resolve_null();
            return true;
        }
        return false;
    };
}

}  // namespace ostrel::desktop
