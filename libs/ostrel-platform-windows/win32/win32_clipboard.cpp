/*
 * Puts text on the Windows clipboard in one call, and passes the single clipboard and
 * global-memory calls through for callers that run the sequence themselves. The text call fills a
 * movable global block first and opens the clipboard only afterwards, which keeps the time other
 * programs are shut out short. The block belongs to this code until SetClipboardData accepts it,
 * so a failure after the allocation has to free it.
 */
#include "ostrel-platform-windows/win32/win32_clipboard.hpp"

#include <cstring>

#include "ostrel-platform-windows/win32/handles.hpp"

namespace ostrel::platform::win32 {
namespace {

constexpr int kOpenAttempts = 5;
constexpr DWORD kOpenRetryMs = 20;

std::unexpected<win::FacilityError> failure(std::string_view call, DWORD error) {
    return std::unexpected(win::FacilityError(win::facility_error::CallFailed{std::string(call), error}));
}

}  // namespace

win::FacilityResult<void> Win32Clipboard::set_unicode_text(std::u16string_view text) const {
    // One more unit for the terminator that CF_UNICODETEXT requires: "ab" takes 3 units, 6 bytes,
    // and empty text still takes 2 bytes.
    const std::size_t bytes = (text.size() + 1) * sizeof(char16_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == nullptr) return failure("GlobalAlloc", GetLastError());
    void* locked = GlobalLock(memory);
    if (locked == nullptr) {
        // Read before GlobalFree, which may replace the thread's last error.
        const DWORD error = GetLastError();
        GlobalFree(memory);
        return failure("GlobalLock", error);
    }
    std::memcpy(locked, text.data(), text.size() * sizeof(char16_t));
    static_cast<char16_t*>(locked)[text.size()] = u'\0';
    GlobalUnlock(memory);

    bool open = false;
    // Five attempts with 20 ms between them sleep 80 ms at most. No sleep follows the last
    // failure, so the error read below is still OpenClipboard's.
    for (int attempt = 0; attempt < kOpenAttempts && !open; ++attempt) {
        if (attempt > 0) Sleep(kOpenRetryMs);
        open = OpenClipboard(nullptr) != FALSE;
    }
    if (!open) {
        const DWORD error = GetLastError();
        GlobalFree(memory);
        return failure("OpenClipboard", error);
    }
    win::FacilityResult<void> result;
    if (!EmptyClipboard()) {
        result = failure("EmptyClipboard", GetLastError());
        GlobalFree(memory);
    } else if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
        // The clipboard took nothing, so the block is still ours.
        result = failure("SetClipboardData", GetLastError());
        GlobalFree(memory);
    }
    // Reached on success and failure alike, because a clipboard left open shuts out other
    // programs. The error code is already stored in the result.
    CloseClipboard();
    return result;
}

bool Win32Clipboard::open_clipboard() const { return OpenClipboard(nullptr) != FALSE; }

bool Win32Clipboard::close_clipboard() const { return CloseClipboard() != FALSE; }

bool Win32Clipboard::empty_clipboard() const { return EmptyClipboard() != FALSE; }

// On true the system owns the block and the caller must no longer free or write it; on false it
// stays the caller's.
bool Win32Clipboard::set_clipboard_data(std::uint32_t format, win::Hglobal memory) const {
    return SetClipboardData(format, to_handle<HGLOBAL>(memory)) != nullptr;
}

std::optional<win::Hglobal> Win32Clipboard::global_alloc(std::uint32_t flags, std::size_t bytes) const {
    HGLOBAL memory = GlobalAlloc(flags, bytes);
    if (memory == nullptr) return std::nullopt;
    return from_handle(memory);
}

std::uint8_t* Win32Clipboard::global_lock(win::Hglobal memory) const {
    return static_cast<std::uint8_t*>(GlobalLock(to_handle<HGLOBAL>(memory)));
}

bool Win32Clipboard::global_unlock(win::Hglobal memory) const {
    // GlobalUnlock answers FALSE also when the block is simply no longer locked, which is the success
    // of the last unlock; only a set last error is a failure.
    SetLastError(ERROR_SUCCESS);
    if (GlobalUnlock(to_handle<HGLOBAL>(memory))) return true;
    return GetLastError() == ERROR_SUCCESS;
}

bool Win32Clipboard::global_free(win::Hglobal memory) const {
    return GlobalFree(to_handle<HGLOBAL>(memory)) == nullptr;
}

}  // namespace ostrel::platform::win32
