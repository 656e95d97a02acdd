#include "ostrel-platform-windows/sim/sim_clipboard.hpp"

#include <fmt/format.h>

#include "ostrel-platform-windows/utf16.hpp"

namespace ostrel::platform::sim {

std::optional<std::u16string> SimClipboard::text() const {
    return desktop_.access([](SimModel& m) { return m.clipboard.text; });
}

std::expected<void, std::string> SimClipboard::set_unicode_text(std::u16string_view text) const {
    return desktop_.access([&](SimModel& m) -> std::expected<void, std::string> {
        m.journal.count(call::kSetClipboardText);
        m.journal.write(fmt::format("SetClipboardText({})", from_utf16(text)));
        if (auto fault = m.faults.take(call::kSetClipboardText)) return std::unexpected(fault->text);
        m.clipboard.text = std::u16string(text);
        ++m.clipboard.sequence;
        return {};
    });
}

}  // namespace ostrel::platform::sim
