#pragma once
// The shell's parts on Windows: the notification icon and the global shortcuts on one message
// thread of their own, and the system's dialogs.
#include <boost/asio/io_context.hpp>

#include "shell/shell_core.hpp"

namespace ostrel::desktop::shell::win32 {

SystemParts system_parts(boost::asio::io_context& main);

}  // namespace ostrel::desktop::shell::win32
