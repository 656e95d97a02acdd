#pragma once
// The clipboard over the simulated desktop.
#include <optional>
#include <string_view>

#include "ostrel-platform-windows/sim/sim_desktop.hpp"
#include "ostrel-platform-windows/win/clipboard_system.hpp"

namespace ostrel::platform::sim {

namespace call {
inline constexpr std::string_view kSetClipboardText = "SetClipboardText";  // fails with the fault's text
}  // namespace call

class SimClipboard final : public win::ClipboardSystem {
public:
    explicit SimClipboard(const SimDesktop& desktop) : desktop_(desktop) {}
    // What the clipboard holds as text now.
    std::optional<std::u16string> text() const;
    std::expected<void, std::string> set_unicode_text(std::u16string_view text) const override;

private:
    const SimDesktop& desktop_;
};

}  // namespace ostrel::platform::sim
