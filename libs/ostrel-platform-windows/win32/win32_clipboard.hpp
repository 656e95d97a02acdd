#pragma once
// The clipboard and global memory of the system behind the clipboard interface.
#include "ostrel-platform-windows/win/clipboard_system.hpp"

namespace ostrel::platform::win32 {

class Win32Clipboard final : public win::ClipboardSystem {
public:
    // Another program may hold the clipboard for a moment (a clipboard manager reading what was just
    // put there): opening it is tried a few times before the text call fails.
    win::FacilityResult<void> set_unicode_text(std::u16string_view text) const override;
    bool open_clipboard() const override;
    bool close_clipboard() const override;
    bool empty_clipboard() const override;
    bool set_clipboard_data(std::uint32_t format, win::Hglobal memory) const override;
    std::optional<win::Hglobal> global_alloc(std::uint32_t flags, std::size_t bytes) const override;
    std::uint8_t* global_lock(win::Hglobal memory) const override;
    bool global_unlock(win::Hglobal memory) const override;
    bool global_free(win::Hglobal memory) const override;
};

}  // namespace ostrel::platform::win32
