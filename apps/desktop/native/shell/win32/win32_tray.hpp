#pragma once
// The notification area's icons on Windows (Shell_NotifyIconW), heard on the shell's message thread:
// a left or right button's press and release, a double click and a move reach the icon's handler on
// the main thread; the release of the right button, or of the left one when the icon says so, opens
// its menu, and the chosen item's id reaches the menu handler. When the taskbar starts again, the
// icons are added to it again.
#include <boost/asio/io_context.hpp>
#include <map>
#include <memory>

#include "shell/tray.hpp"
#include "shell/win32/message_thread.hpp"

namespace ostrel::desktop::shell::win32 {

class Win32Tray final : public Tray {
public:
    Win32Tray(boost::asio::io_context& main, std::shared_ptr<MessageThread> thread);
    ~Win32Tray() override;  // the icons leave the notification area

    ShellResult<void> create_tray(TrayDefinition tray) override;
    bool has_tray(std::string_view id) const override;
    ShellResult<void> set_tray_menu(std::string_view id, std::vector<TrayMenuItem> menu) override;
    ShellResult<void> set_tray_tooltip(std::string_view id, std::string tooltip) override;
    std::optional<ScreenRect> tray_rect(std::string_view id) const override;

private:
    struct Icon {
        UINT number = 0;
        TrayDefinition definition;
        HICON picture = nullptr;
    };
    // On the message thread only.
    std::optional<LRESULT> message(UINT message, WPARAM wparam, LPARAM lparam);
    bool add_to_taskbar(const Icon& icon) const;
    void open_menu(const Icon& icon);
    Icon* icon_numbered(UINT number);

    boost::asio::io_context& main_;
    std::shared_ptr<MessageThread> thread_;
    UINT taskbar_created_ = 0;
    UINT next_number_ = 1;
    std::map<std::string, Icon, std::less<>> icons_;  // on the message thread only
};

// The picture as an icon handle (32-bit colour with its alpha); none when it cannot be made.
HICON icon_from_rgba(const RgbaImage& image);

}  // namespace ostrel::desktop::shell::win32
