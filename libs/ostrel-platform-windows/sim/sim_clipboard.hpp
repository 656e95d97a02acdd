#pragma once
// The clipboard over the simulated desktop.
#include <optional>
#include <string_view>
#include <vector>

#include "ostrel-platform-windows/sim/sim_desktop.hpp"
#include "ostrel-platform-windows/win/clipboard_system.hpp"

namespace ostrel::platform::sim {

namespace call {
inline constexpr std::string_view kSetClipboardText = "SetClipboardText";  // fails with the fault's text
inline constexpr std::string_view kOpenClipboard = "OpenClipboard";
inline constexpr std::string_view kEmptyClipboard = "EmptyClipboard";
inline constexpr std::string_view kSetClipboardData = "SetClipboardData";
inline constexpr std::string_view kGlobalAlloc = "GlobalAlloc";
inline constexpr std::string_view kGlobalLock = "GlobalLock";
}  // namespace call

class SimClipboard final : public win::ClipboardSystem {
public:
    explicit SimClipboard(const SimDesktop& desktop) : desktop_(desktop) {}
    // What the clipboard holds as text now.
    std::optional<std::u16string> text() const;
    // What it holds as CF_DIB now.
    std::optional<std::vector<std::uint8_t>> dib() const;
    bool is_open() const;
    // Blocks of global memory allocated and neither freed nor handed to the clipboard.
    std::size_t live_blocks() const;

    win::FacilityResult<void> set_unicode_text(std::u16string_view text) const override;
    bool open_clipboard() const override;
    bool close_clipboard() const override;
    bool empty_clipboard() const override;
    bool set_clipboard_data(std::uint32_t format, win::Hglobal memory) const override;
    std::optional<win::Hglobal> global_alloc(std::uint32_t flags, std::size_t bytes) const override;
    std::uint8_t* global_lock(win::Hglobal memory) const override;
    bool global_unlock(win::Hglobal memory) const override;
    bool global_free(win::Hglobal memory) const override;

private:
    const SimDesktop& desktop_;
};

}  // namespace ostrel::platform::sim
