#pragma once
// The clipboard: replacing its contents with a text in one call, and the calls by which an image goes
// on it as CF_DIB in a block of global memory. The text call fails with a facility error; the others
// answer as the Windows functions they stand for.
#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>

#include "ostrel-platform-windows/win/facility_error.hpp"

namespace ostrel::platform::win {

// HGLOBAL.
using Hglobal = std::uint64_t;

inline constexpr std::uint32_t kGmemMoveable = 0x0002;
inline constexpr std::uint32_t kClipboardFormatDib = 8;  // CF_DIB

class ClipboardSystem {
public:
    virtual ~ClipboardSystem() = default;
    // Opens the clipboard, replaces its contents with the text as CF_UNICODETEXT and closes it.
    virtual FacilityResult<void> set_unicode_text(std::u16string_view text) const = 0;

    // OpenClipboard(NULL).
    virtual bool open_clipboard() const = 0;
    virtual bool close_clipboard() const = 0;
    virtual bool empty_clipboard() const = 0;
    // SetClipboardData: on success the clipboard owns the memory.
    virtual bool set_clipboard_data(std::uint32_t format, Hglobal memory) const = 0;

    virtual std::optional<Hglobal> global_alloc(std::uint32_t flags, std::size_t bytes) const = 0;
    // GlobalLock: the block's bytes, writable until GlobalUnlock; null when it fails.
    virtual std::uint8_t* global_lock(Hglobal memory) const = 0;
    virtual bool global_unlock(Hglobal memory) const = 0;
    // GlobalFree: true when the block is gone.
    virtual bool global_free(Hglobal memory) const = 0;
};

}  // namespace ostrel::platform::win
