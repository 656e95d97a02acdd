/*
 * Reads and writes the system clipboard for a case, and can play another program that keeps it
 * open. Each access opens the clipboard for one scope and copies the data out before closing. For
 * the other program, hold starts a thread and waits until it has the clipboard; release tells it
 * to let go and joins it. The two sides talk through flags under one mutex.
 */
#include "ostrel-platform-windows/conformance/clipboard_world.hpp"

#include <windows.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

namespace ostrel::platform::conformance {
namespace {

// Another program may have the clipboard open for a moment, so opening is retried 50 times, 20
// milliseconds apart, about one second in all.
constexpr int kOpenAttempts = 50;
constexpr DWORD kOpenRetryMs = 20;

// The clipboard opened by this thread (for a window of its own, if given) for the life of the object.
class Opened {
public:
    explicit Opened(HWND owner = nullptr) {
        for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
            if (OpenClipboard(owner)) return;
            Sleep(kOpenRetryMs);
        }
        // A constructor that throws runs no destructor, so a clipboard that never opened is not
        // closed.
        throw std::runtime_error("the clipboard did not open");
    }
    ~Opened() { CloseClipboard(); }
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;
};

// Copies the block because the handle belongs to the clipboard; call it while the clipboard is
// open. The size is that of the allocation, which can exceed what was stored.
std::optional<std::vector<std::uint8_t>> block_bytes(HANDLE data) {
    if (data == nullptr) return std::nullopt;
    const SIZE_T size = GlobalSize(data);
    const void* locked = GlobalLock(data);
    if (locked == nullptr) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<const std::uint8_t*>(locked),
                                    static_cast<const std::uint8_t*>(locked) + size);
    GlobalUnlock(data);
    return bytes;
}

}  // namespace

struct ClipboardWorld::State {
    // The other program: a thread of its own, which holds the clipboard until told to let go.
    std::thread holder{};
    std::mutex mutex{};
    std::condition_variable changed{};
    bool holding = false;
    bool let_go = false;
};

ClipboardWorld::ClipboardWorld(const Backend&) : state_(new State{}) {}

ClipboardWorld::~ClipboardWorld() {
    // Still joinable means that hold was called without release; destroying a running std::thread
    // would end the process.
    if (state_->holder.joinable()) release();
}

void ClipboardWorld::put_text(const std::u16string& text) {
    // Room for the closing zero: two units of text take 6 bytes.
    const std::size_t bytes = (text.size() + 1) * sizeof(char16_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == nullptr) throw std::runtime_error("GlobalAlloc failed");
    auto* locked = static_cast<char16_t*>(GlobalLock(memory));
    std::memcpy(locked, text.c_str(), bytes);
    GlobalUnlock(memory);
    const Opened open;
    EmptyClipboard();
    // On success the system owns the memory, so it is freed here only on failure.
    if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
        GlobalFree(memory);
        throw std::runtime_error("SetClipboardData failed");
    }
}

std::optional<std::u16string> ClipboardWorld::text() {
    const Opened open;
    const auto bytes = block_bytes(GetClipboardData(CF_UNICODETEXT));
    if (!bytes) return std::nullopt;
    std::u16string text(bytes->size() / sizeof(char16_t), u'\0');
    std::memcpy(text.data(), bytes->data(), text.size() * sizeof(char16_t));
    // Cuts at the first zero, dropping the terminator and any slack: a 16-byte block holding two
    // letters gives 8 units, then 2.
    text.resize(text.find(u'\0') == std::u16string::npos ? text.size() : text.find(u'\0'));
    return text;
}

std::optional<std::vector<std::uint8_t>> ClipboardWorld::dib() {
    const Opened open;
    return block_bytes(GetClipboardData(CF_DIB));
}

void ClipboardWorld::hold() {
    State& s = *state_;
    s.let_go = false;
    s.holding = false;
    s.holder = std::thread([&s] {
        // Another program opens it for a window of its own, as programs do.
        const HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                            GetModuleHandleW(nullptr), nullptr);
        std::optional<Opened> open;
        open.emplace(window);
        std::unique_lock lock(s.mutex);
        s.holding = true;
        s.changed.notify_all();
        s.changed.wait(lock, [&] { return s.let_go; });
        // Closed before its owner window goes, and by the thread that opened it.
        open.reset();
        DestroyWindow(window);
    });
    std::unique_lock lock(s.mutex);
    s.changed.wait(lock, [&] { return s.holding; });
}

void ClipboardWorld::release() {
    State& s = *state_;
    {
        std::lock_guard lock(s.mutex);
        s.let_go = true;
    }
    s.changed.notify_all();
    // After the join the clipboard is closed, so the caller can open it at once.
    s.holder.join();
}

}  // namespace ostrel::platform::conformance
