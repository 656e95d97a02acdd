/*
 * Builds the Windows tray, shortcuts and dialogs: the first two are given shared ownership of one
 * message thread, while the dialogs start their own threads and take only the main io_context.
 */
#include "shell/win32/system_parts.hpp"

#include "shell/win32/message_thread.hpp"
#include "shell/win32/win32_dialogs.hpp"
#include "shell/win32/win32_shortcuts.hpp"
#include "shell/win32/win32_tray.hpp"

namespace ostrel::desktop::shell::win32 {

SystemParts system_parts(boost::asio::io_context& main, WindowRegistry::Listener&) {
    auto thread = std::make_shared<MessageThread>();
    SystemParts parts;
    parts.tray = std::make_unique<Win32Tray>(main, thread);
    parts.shortcuts = std::make_unique<Win32Shortcuts>(main, thread);
    parts.dialogs = std::make_unique<Win32Dialogs>(main);
    return parts;
}

}  // namespace ostrel::desktop::shell::win32
