#pragma once
// Global shortcuts on Windows: RegisterHotKey for the shell's message thread. The system reports the
// press; the release is seen by asking the key's state every few milliseconds until it is up.
#include <boost/asio/io_context.hpp>
#include <map>
#include <memory>
#include <string>

#include "shell/shortcuts.hpp"
#include "shell/win32/message_thread.hpp"

namespace ostrel::desktop::shell::win32 {

// A canonical accelerator ("Ctrl+Alt+K") as RegisterHotKey's modifiers and virtual key; none for a
// key Windows has no code for.
struct HotKey {
    UINT modifiers = 0;
    UINT key = 0;
};
std::optional<HotKey> hot_key(std::string_view canonical);

class Win32Shortcuts final : public Shortcuts {
public:
    Win32Shortcuts(boost::asio::io_context& main, std::shared_ptr<MessageThread> thread);
    ~Win32Shortcuts() override;  // lets every shortcut go

    ShellResult<void> register_shortcut(std::string_view accelerator, ShortcutHandler handler) override;
    ShellResult<void> unregister_shortcut(std::string_view accelerator) override;
    bool is_shortcut_registered(std::string_view accelerator) const override;

private:
    struct Registered {
        int number = 0;
        HotKey key;
        std::shared_ptr<ShortcutHandler> handler;
        bool held = false;  // pressed, its release not seen yet
    };
    std::optional<LRESULT> message(UINT message, WPARAM wparam, LPARAM lparam);

    boost::asio::io_context& main_;
    std::shared_ptr<MessageThread> thread_;
    int next_number_ = 1;
    std::map<std::string, Registered, std::less<>> registered_;  // on the message thread only
};

}  // namespace ostrel::desktop::shell::win32
