/*
 * Keeps icons in the Windows notification area and turns the mouse messages about them into events
 * and menu choices. Public calls run their work through the message thread's call, so the icon map
 * is touched on that thread alone and needs no lock, and each call reads its result once call
 * returns. Messages come in through one handler, which finds the icon by its number, posts the
 * event to the main io_context and may then open the menu. Each stored definition is complete
 * enough to add its icon again when the taskbar announces itself.
 */
#include "shell/win32/win32_tray.hpp"

#include <shellapi.h>

#include <boost/asio/post.hpp>
#include <cstring>

#include "shell/win32/wide_text.hpp"

namespace ostrel::desktop::shell::win32 {

namespace {

// Taken from the WM_APP range, which Windows leaves to applications, so it cannot be mistaken for
// a system message.
constexpr UINT kTrayMessage = WM_APP + 0x3e0;

ShellError no_icon(std::string_view id) {
    return ShellError(shell_error::Refused{"tray icon " + std::string(id) + " not found"});
}

// The tooltip in the notification area's field (127 characters and its NUL at most).
void copy_tip(NOTIFYICONDATAW& data, std::string_view tooltip) {
    std::wstring tip = wide(tooltip);
    // The room leaves out the terminating NUL, which the copy adds back with size() + 1. A tooltip
    // of 200 characters is cut to 127, and 128 wide characters are copied, filling the field
    // exactly.
    constexpr std::size_t kRoom = sizeof data.szTip / sizeof data.szTip[0] - 1;
    if (tip.size() > kRoom) tip.resize(kRoom);
    std::memcpy(data.szTip, tip.c_str(), (tip.size() + 1) * sizeof(wchar_t));
}

// Window and number together identify an icon to the shell, so adding, changing and deleting must
// all start from the same pair. The other fields are zero, and uFlags names those a call fills in.
NOTIFYICONDATAW icon_data(HWND window, UINT number) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = number;
    return data;
}

struct Press {
    TrayEventKind kind;
    MouseButton button;
    ButtonState state;
};
// None for a mouse message the tray does not report; the caller then drops it.
std::optional<Press> press_of(UINT mouse_message) {
    switch (mouse_message) {
        case WM_LBUTTONDOWN:
            return Press{TrayEventKind::Click, MouseButton::Left, ButtonState::Down};
        case WM_LBUTTONUP:
            return Press{TrayEventKind::Click, MouseButton::Left, ButtonState::Up};
        case WM_RBUTTONDOWN:
            return Press{TrayEventKind::Click, MouseButton::Right, ButtonState::Down};
        case WM_RBUTTONUP:
            return Press{TrayEventKind::Click, MouseButton::Right, ButtonState::Up};
        case WM_MBUTTONDOWN:
            return Press{TrayEventKind::Click, MouseButton::Middle, ButtonState::Down};
        case WM_MBUTTONUP:
            return Press{TrayEventKind::Click, MouseButton::Middle, ButtonState::Up};
        case WM_LBUTTONDBLCLK:
            return Press{TrayEventKind::DoubleClick, MouseButton::Left, ButtonState::Up};
        case WM_RBUTTONDBLCLK:
            return Press{TrayEventKind::DoubleClick, MouseButton::Right, ButtonState::Up};
        // A move has no button of its own; Left and Up only fill the fields.
        case WM_MOUSEMOVE:
            return Press{TrayEventKind::Move, MouseButton::Left, ButtonState::Up};
        default:
            return std::nullopt;
    }
}

}  // namespace

// The caller owns the returned handle and must release it with DestroyIcon. Null when a side is
// zero, when the bytes are not exactly four per pixel, or when a GDI call fails. The product is
// taken in size_t, so it is not limited to the width's own type.
HICON icon_from_rgba(const RgbaImage& image) {
    if (image.width == 0 || image.height == 0 ||
        image.rgba.size() != std::size_t{image.width} * image.height * 4)
        return nullptr;
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = static_cast<LONG>(image.width);
    header.bV5Height = -static_cast<LONG>(image.height);  // rows from the top
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00ff0000;
    header.bV5GreenMask = 0x0000ff00;
    header.bV5BlueMask = 0x000000ff;
    header.bV5AlphaMask = 0xff000000;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    // The pixel memory belongs to the bitmap: the loop below writes straight into it, and
    // DeleteObject frees it.
    HBITMAP colour =
        CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (colour == nullptr) return nullptr;
    auto* out = static_cast<std::uint8_t*>(bits);
    // Red and blue change places to fit the masks above: the bytes 10, 20, 30, 40 become 30, 20,
    // 10, 40. Rows of 32-bit pixels need no padding, so one index serves both buffers.
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        out[i] = image.rgba[i + 2];
        out[i + 1] = image.rgba[i + 1];
        out[i + 2] = image.rgba[i];
        out[i + 3] = image.rgba[i + 3];
    }
    HBITMAP mask = CreateBitmap(static_cast<int>(image.width), static_cast<int>(image.height), 1, 1, nullptr);
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = colour;
    info.hbmMask = mask;
    HICON icon = mask ? CreateIconIndirect(&info) : nullptr;
    // CreateIconIndirect copies both bitmaps, so they are deleted here whether or not the icon was
    // made.
    DeleteObject(colour);
    if (mask) DeleteObject(mask);
    return icon;
}

Win32Tray::Win32Tray(boost::asio::io_context& main, std::shared_ptr<MessageThread> thread)
    : main_(main), thread_(std::move(thread)) {
    thread_->call([this] {
        // Registered before the handler is added, so the handler never runs without the number to
        // compare with.
        taskbar_created_ = RegisterWindowMessageW(L"TaskbarCreated");
        thread_->add_handler([this](UINT m, WPARAM w, LPARAM l) { return message(m, w, l); });
    });
}

Win32Tray::~Win32Tray() {
    thread_->call([this] {
        for (auto& [id, icon] : icons_) {
            NOTIFYICONDATAW data = icon_data(thread_->window(), icon.number);
            Shell_NotifyIconW(NIM_DELETE, &data);
            if (icon.picture) DestroyIcon(icon.picture);
        }
        icons_.clear();
    });
}

// Used both for a new icon and after a taskbar restart, so it reads everything from the stored
// icon. False means the shell did not take it; both callers carry on and keep the icon.
bool Win32Tray::add_to_taskbar(const Icon& icon) const {
    NOTIFYICONDATAW data = icon_data(thread_->window(), icon.number);
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kTrayMessage;
    data.hIcon = icon.picture;
    copy_tip(data, icon.definition.tooltip);
    return Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
}

ShellResult<void> Win32Tray::create_tray(TrayDefinition tray) {
    if (tray.id.empty()) return std::unexpected(ShellError(shell_error::Refused{"a tray icon needs an id"}));
    const auto& image = tray.icon;
    if (image.width == 0 || image.rgba.size() != std::size_t{image.width} * image.height * 4)
        return std::unexpected(ShellError(shell_error::Refused{"the icon's pixels do not match its size"}));
    // This failure stands unless the lambda runs and replaces it.
    ShellResult<void> result =
        std::unexpected(ShellError(shell_error::Refused{"the tray's message thread is not running"}));
    thread_->call([&] {
        if (icons_.contains(tray.id)) {
            result = std::unexpected(ShellError(shell_error::Refused{"a tray icon " + tray.id + " exists"}));
            return;
        }
        // The definition is moved only after the duplicate check, which still reads tray.id. From
        // here on the image must be read from icon.definition, since the reference above names a
        // moved-from object. A number is used up even when the picture then fails, which leaves a
        // harmless gap.
        Icon icon{.number = next_number_++, .definition = std::move(tray), .picture = nullptr};
        icon.picture = icon_from_rgba(icon.definition.icon);
        if (!icon.picture) {
            result = std::unexpected(
                ShellError(shell_error::Refused{system_error_text("cannot make the tray's icon")}));
            return;
        }
        // A taskbar that is not there yet (early at sign-in) announces itself, and the icon is
        // added then.
        (void)add_to_taskbar(icon);
        std::string id = icon.definition.id;
        icons_.emplace(std::move(id), std::move(icon));
        result = {};
    });
    return result;
}

bool Win32Tray::has_tray(std::string_view id) const {
    bool found = false;
    thread_->call([&] { found = icons_.find(id) != icons_.end(); });
    return found;
}

// Nothing is sent to Windows: open_menu builds the menu afresh each time, so the new items show at
// the next opening.
ShellResult<void> Win32Tray::set_tray_menu(std::string_view id, std::vector<TrayMenuItem> menu) {
    ShellResult<void> result = std::unexpected(no_icon(id));
    thread_->call([&] {
        auto it = icons_.find(id);
        if (it == icons_.end()) return;
        it->second.definition.menu = std::move(menu);
        result = {};
    });
    return result;
}

ShellResult<void> Win32Tray::set_tray_tooltip(std::string_view id, std::string tooltip) {
    ShellResult<void> result = std::unexpected(no_icon(id));
    thread_->call([&] {
        auto it = icons_.find(id);
        if (it == icons_.end()) return;
        Icon& icon = it->second;
        // Stored before the shell is told, so an icon added again later carries the new text even
        // if this change does not get through.
        icon.definition.tooltip = std::move(tooltip);
        NOTIFYICONDATAW data = icon_data(thread_->window(), icon.number);
        data.uFlags = NIF_TIP;
        copy_tip(data, icon.definition.tooltip);
        Shell_NotifyIconW(NIM_MODIFY, &data);
        result = {};
    });
    return result;
}

// None when the id is unknown or the shell cannot give a place. The edges become a size: left 1800
// and right 1824 give a width of 24.
std::optional<ScreenRect> Win32Tray::tray_rect(std::string_view id) const {
    std::optional<ScreenRect> rect;
    thread_->call([&] {
        auto it = icons_.find(id);
        if (it == icons_.end()) return;
        NOTIFYICONIDENTIFIER identifier{};
        identifier.cbSize = sizeof identifier;
        identifier.hWnd = thread_->window();
        identifier.uID = it->second.number;
        RECT r{};
        if (Shell_NotifyIconGetRect(&identifier, &r) != S_OK) return;
        rect = ScreenRect{r.left, r.top, static_cast<std::uint32_t>(r.right - r.left),
                          static_cast<std::uint32_t>(r.bottom - r.top)};
    });
    return rect;
}

// The map is keyed by id while messages carry the number, hence the search. The pointer stays good
// while the entry is in the map.
Win32Tray::Icon* Win32Tray::icon_numbered(UINT number) {
    for (auto& [id, icon] : icons_)
        if (icon.number == number) return &icon;
    return nullptr;
}

std::optional<LRESULT> Win32Tray::message(UINT message, WPARAM wparam, LPARAM lparam) {
    // A failed registration leaves 0, which equals WM_NULL, the message open_menu posts; without
    // the second test that message would add the icons again.
    if (message == taskbar_created_ && taskbar_created_ != 0) {
        for (const auto& [id, icon] : icons_) (void)add_to_taskbar(icon);
        return 0;
    }
    if (message != kTrayMessage) return std::nullopt;
    // In the default callback form wparam holds the icon's number and lparam the mouse message.
    Icon* icon = icon_numbered(static_cast<UINT>(wparam));
    const auto press = press_of(static_cast<UINT>(LOWORD(lparam)));
    if (!icon || !press) return 0;
    POINT cursor{};
    GetCursorPos(&cursor);
    const TrayIconEvent event{press->kind, press->button, press->state, PhysicalPosition{cursor.x, cursor.y}};
    // Posted before the menu opens, because open_menu does not return until the menu closes. The
    // handler is a copy, so the posted job does not depend on the icon.
    if (auto handler = icon->definition.on_icon_event)
        boost::asio::post(main_, [handler = std::move(handler), event] { handler(event); });
    if (press->kind == TrayEventKind::Click && press->state == ButtonState::Up &&
        (press->button == MouseButton::Right ||
         (press->button == MouseButton::Left && icon->definition.show_menu_on_left_click)))
        open_menu(*icon);
    return 0;
}

void Win32Tray::open_menu(const Icon& icon) {
    // Copies: the menu's own loop runs the calls that may change the icon meanwhile.
    const std::vector<TrayMenuItem> items = icon.definition.menu;
    const auto handler = icon.definition.on_menu_item;
    if (items.empty()) return;
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr) return;
    // Commands count from 1 because TrackPopupMenuEx returns 0 when nothing is chosen. With three
    // items the commands are 1 to 3, and choosing 2 reads items[1].
    for (std::size_t i = 0; i < items.size(); ++i)
        AppendMenuW(menu, MF_STRING, i + 1, wide(items[i].label).c_str());
    POINT cursor{};
    GetCursorPos(&cursor);
    // The menu closes when the person clicks elsewhere only if its window is in front; the message
    // after it lets the menu go as the documentation asks.
    HWND window = thread_->window();
    SetForegroundWindow(window);
    // TPM_RETURNCMD gives the choice as the return value and TPM_NONOTIFY keeps the menu from
    // sending the window notifications, so the choice is handled only here.
    const UINT chosen = static_cast<UINT>(TrackPopupMenuEx(
        menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, cursor.x, cursor.y, window, nullptr));
    PostMessageW(window, WM_NULL, 0, 0);
    DestroyMenu(menu);
    if (chosen == 0 || chosen > items.size()) return;
    if (handler) boost::asio::post(main_, [handler, item = items[chosen - 1].id] { handler(item); });
}

}  // namespace ostrel::desktop::shell::win32
