#pragma once
// The system's file and message dialogs. Opening one returns at once; `done` runs on the main thread
// with the person's answer. One part of the shell, with a form per desktop (sim/sim_dialogs.hpp on
// the simulated desktop).
#include "shell/shell_types.hpp"

namespace ostrel::desktop::shell {

class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual void open_dialog(OpenDialogOptions options, OpenDialogDone done) = 0;
    virtual void save_dialog(SaveDialogOptions options, SaveDialogDone done) = 0;
    virtual void message_dialog(MessageDialogOptions options, MessageDialogDone done) = 0;
};

}  // namespace ostrel::desktop::shell
