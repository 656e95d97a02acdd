#pragma once
// The shell's parts on Windows: the notification icon and the global shortcuts on one message
// thread of their own, and the system's dialogs. The window registry stays the simulated desktop's:
// each page shows in an app window of the person's browser, which the program neither places nor
// hides.
#include <boost/asio/io_context.hpp>

#include "shell/shell_core.hpp"

namespace ostrel::desktop::shell::win32 {

SystemParts system_parts(boost::asio::io_context& main, WindowRegistry::Listener& listener);

}  // namespace ostrel::desktop::shell::win32
