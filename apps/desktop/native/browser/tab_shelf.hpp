#pragma once
// The tab shelf's one connection to the browser and the checks that tie a page's tab list to it. The
// connection lives in the tab shelf's own state under "capture lock"; a command that also needs the
// storage lock takes the capture lock first. Its token proves that a tab list or a choice among it
// belongs to the connection that is open now: a new connection always makes a new token.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "browser/devtools.hpp"
#include "codecs/ui_error.hpp"
#include "ostrel-core/support/named_lock.hpp"
#include "ostrel-storage/browser_records.hpp"

namespace ostrel::desktop {

struct TabCaptureConnection {
    browser::DevToolsConnection devtools;
};

namespace browser {

using CaptureSlot = core::NamedLock<std::shared_ptr<TabCaptureConnection>>;

// What the tab shelf keeps for the life of the process: its connection, and the port it asks for the
// browser's endpoint when the browser wrote no port file (a test points it at a port of its own).
struct TabShelfState {
    CaptureSlot capture{"capture lock"};
    std::uint16_t devtools_fallback_port = 9222;
};

// How long a capture's tabs may be saved after connecting (the instant itself still counts).
inline constexpr std::chrono::seconds kCaptureSaveWindow{1800};
// The most tabs one choice may hold.
inline constexpr std::size_t kMaxTabSelection = 200;

// 1 to 200 indices, none twice, each below `count`; the order is free.
[[nodiscard]] std::expected<void, UiError> check_tab_selection(std::span<const std::uint64_t> indices,
                                                               std::size_t count);

// The captured tabs at `indices`, in that order: the token must be the connection's, byte for byte,
// and the capture at most 1800 seconds old.
[[nodiscard]] std::expected<std::vector<storage::ShelfTab>, UiError> take_captured_tabs(
    const DevToolsConnection& connection, std::string_view token, std::span<const std::uint64_t> indices);

}  // namespace browser
}  // namespace ostrel::desktop
