/*
 * Turns a batch of keyboard events into text for the simulated foreground window, after a scripted
 * fault may have cut the batch short, and keeps what was inserted.
 */
#include "ostrel-platform-windows/sim/sim_input.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace ostrel::platform::sim {
namespace {
constexpr std::uint16_t kVirtualKeyReturn = 0x0D;
}  // namespace

std::uint32_t SimInput::send_input(std::span<const win::KeyboardInput> events) const {
    return desktop_.access([&](SimModel& m) {
        m.journal.count(call::kSendInput);
        auto inserted = static_cast<std::uint32_t>(events.size());
        // The clamp keeps first(inserted) within the batch: of 4 events, a code of 2 inserts 2 and
        // a code of 9 inserts all 4.
        if (auto fault = m.faults.take(call::kSendInput))
            inserted = static_cast<std::uint32_t>(std::clamp<std::int64_t>(fault->code, 0, inserted));
        m.journal.write(inserted == events.size()
                            ? fmt::format("SendInput({} events)", events.size())
                            : fmt::format("SendInput({} events, {} inserted)", events.size(), inserted));
        const auto taken = events.first(inserted);
        m.desktop.input_batches.emplace_back(taken.begin(), taken.end());
        // With no foreground window the batch is still kept and counted as inserted, but no text
        // arrives anywhere.
        if (m.desktop.foreground) {
            std::u16string& text = m.desktop.received_text[*m.desktop.foreground];
            for (const win::KeyboardInput& e : taken) {
                if ((e.flags & win::key_flag::kKeyUp) != 0) continue;
                // The scan field holds one UTF-16 unit, so a surrogate pair needs two events in
                // order.
                if ((e.flags & win::key_flag::kUnicode) != 0)
                    text += static_cast<char16_t>(e.scan);
                else if (e.virtual_key == kVirtualKeyReturn)
                    text += u'\n';
            }
        }
        return inserted;
    });
}

}  // namespace ostrel::platform::sim
