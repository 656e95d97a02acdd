/*
 * Plays the clipboard and the global memory behind it on the desktop's shared model. Each method
 * does its work in a single `access`, so it sees the changes that have come due and other threads
 * never see half of it. Bytes travel in steps: a block is allocated, locked to get its address,
 * then handed over while the clipboard is open. Text has a route of its own that takes one call
 * and finds the clipboard closed.
 */
#include "ostrel-platform-windows/sim/sim_clipboard.hpp"

#include <fmt/format.h>

#include "ostrel-platform-windows/utf16.hpp"

namespace ostrel::platform::sim {

std::optional<std::u16string> SimClipboard::text() const {
    return desktop_.access([](SimModel& m) { return m.clipboard.text; });
}

std::optional<std::vector<std::uint8_t>> SimClipboard::dib() const {
    return desktop_.access([](SimModel& m) { return m.clipboard.dib; });
}

bool SimClipboard::is_open() const {
    return desktop_.access([](SimModel& m) { return m.clipboard.open; });
}

std::size_t SimClipboard::live_blocks() const {
    return desktop_.access([](SimModel& m) { return m.clipboard.blocks.size(); });
}

win::FacilityResult<void> SimClipboard::set_unicode_text(std::u16string_view text) const {
    return desktop_.access([&](SimModel& m) -> win::FacilityResult<void> {
        m.journal.count(call::kSetClipboardText);
        m.journal.write(fmt::format("SetClipboardText({})", from_utf16(text)));
        // The count and the journal line come first, so a refused call still shows in the record.
        // A scripted fault is answered before the open check.
        if (auto fault = m.faults.take(call::kSetClipboardText))
            return std::unexpected(win::FacilityError(win::facility_error::Refused{fault->text}));
        // Another program holds the clipboard open: Windows refuses the open (ERROR_ACCESS_DENIED).
        if (m.clipboard.open)
            return std::unexpected(win::FacilityError(win::facility_error::CallFailed{"OpenClipboard", 5}));
        m.clipboard.text = std::u16string(text);
        m.clipboard.dib.reset();
        ++m.clipboard.sequence;
        return {};
    });
}

bool SimClipboard::open_clipboard() const {
    return desktop_.access([&](SimModel& m) {
        m.journal.count(call::kOpenClipboard);
        // The order matters: when the clipboard is open already, the fault is not taken and stays
        // for a later call.
        if (m.clipboard.open || m.faults.take(call::kOpenClipboard)) return false;
        m.clipboard.open = true;
        return true;
    });
}

bool SimClipboard::close_clipboard() const {
    return desktop_.access([&](SimModel& m) {
        m.journal.count("CloseClipboard");
        // Answers the old flag, so closing a clipboard that is not open gives false.
        return std::exchange(m.clipboard.open, false);
    });
}

bool SimClipboard::empty_clipboard() const {
    return desktop_.access([&](SimModel& m) {
        m.journal.count(call::kEmptyClipboard);
        if (!m.clipboard.open || m.faults.take(call::kEmptyClipboard)) return false;
        m.clipboard.text.reset();
        m.clipboard.dib.reset();
        ++m.clipboard.sequence;
        return true;
    });
}

bool SimClipboard::set_clipboard_data(std::uint32_t format, win::Hglobal memory) const {
    return desktop_.access([&](SimModel& m) {
        m.journal.count(call::kSetClipboardData);
        auto block = m.clipboard.blocks.find(memory);
        if (!m.clipboard.open || block == m.clipboard.blocks.end() || m.faults.take(call::kSetClipboardData))
            return false;
        // The block stays in the map on this path, so the caller still owns it and has to free it.
        if (format != win::kClipboardFormatDib) return false;  // the only format this desktop keeps as bytes
        m.journal.write(fmt::format("SetClipboardData(CF_DIB, {} bytes)", block->second.size));
        const std::uint8_t* bytes = block->second.bytes.get();
        // The bytes are copied before the erase, which frees the buffer that `bytes` points into.
        // Addresses from `global_lock` end with it too.
        m.clipboard.dib = std::vector<std::uint8_t>(bytes, bytes + block->second.size);
        m.clipboard.blocks.erase(block);  // the clipboard's now
        ++m.clipboard.sequence;
        return true;
    });
}

std::optional<win::Hglobal> SimClipboard::global_alloc(std::uint32_t, std::size_t bytes) const {
    return desktop_.access([&](SimModel& m) -> std::optional<win::Hglobal> {
        m.journal.count(call::kGlobalAlloc);
        if (m.faults.take(call::kGlobalAlloc)) return std::nullopt;
        const win::Hglobal handle = m.clipboard.next_block++;
        // `make_unique` zeroes the array, whatever the flags ask for.
        m.clipboard.blocks.emplace(handle, GlobalBlock{std::make_unique<std::uint8_t[]>(bytes), bytes});
        return handle;
    });
}

// The address stays good until the block is freed or handed to the clipboard. The caller writes
// through it after the desktop's lock is let go.
std::uint8_t* SimClipboard::global_lock(win::Hglobal memory) const {
    return desktop_.access([&](SimModel& m) -> std::uint8_t* {
        m.journal.count(call::kGlobalLock);
        auto block = m.clipboard.blocks.find(memory);
        if (block == m.clipboard.blocks.end() || m.faults.take(call::kGlobalLock)) return nullptr;
        return block->second.bytes.get();
    });
}

bool SimClipboard::global_unlock(win::Hglobal memory) const {
    // No lock count is kept: the answer only says whether the block exists.
    return desktop_.access([&](SimModel& m) { return m.clipboard.blocks.contains(memory); });
}

bool SimClipboard::global_free(win::Hglobal memory) const {
    return desktop_.access([&](SimModel& m) { return m.clipboard.blocks.erase(memory) == 1; });
}

}  // namespace ostrel::platform::sim
