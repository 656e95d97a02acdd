#pragma once
// The command records of `browser_utility` and `capture`. `BrowserCommand` leaves the program: its
// names and keys are the wire format shared with the browser extension through the command queue.
#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ostrel-core/model/names.hpp"

namespace ostrel::core {

enum class TabOperation { Close, Pin, Unpin, Mute, Unmute, CollectLinks };
inline constexpr auto kTabOperationNames =
    std::to_array<std::string_view>({"close", "pin", "unpin", "mute", "unmute", "collect_links"});
OSTREL_NAME_TABLE(TabOperation, kTabOperationNames);

enum class CopyLinkScope { CurrentTab, CurrentWindow };
inline constexpr auto kCopyLinkScopeNames =
    std::to_array<std::string_view>({"current_tab", "current_window"});
OSTREL_NAME_TABLE(CopyLinkScope, kCopyLinkScopeNames);

enum class CopyLinkFormat { Url, TitleUrl, Markdown };
inline constexpr auto kCopyLinkFormatNames =
    std::to_array<std::string_view>({"url", "title_url", "markdown"});
OSTREL_NAME_TABLE(CopyLinkFormat, kCopyLinkFormatNames);

// The current window and tab are those with the focus when the extension runs the command.
namespace browser_command {
struct EachTab {
    TabOperation operation = TabOperation::Close;
    bool duplicates_only = false;
    bool operator==(const EachTab&) const = default;
};
struct CurrentTabHasDuplicate {
    bool operator==(const CurrentTabHasDuplicate&) const = default;
};
struct StashCurrentWindow {
    bool operator==(const StashCurrentWindow&) const = default;
};
struct RestoreLastStash {
    bool operator==(const RestoreLastStash&) const = default;
};
// Reopens the chosen tabs of one stash. `id` is kept as written (any of the four UUID text forms);
// `indices` are positions from 0 in the stash's list of tabs, in the order given.
struct RestoreStash {
    std::string id;
    std::vector<std::uint64_t> indices;
    bool operator==(const RestoreStash&) const = default;
};
struct RestoreRecentlyClosed {
    bool operator==(const RestoreRecentlyClosed&) const = default;
};
struct CloseDuplicates {
    bool operator==(const CloseDuplicates&) const = default;
};
struct CloseOthers {
    bool operator==(const CloseOthers&) const = default;
};
struct CloseRight {
    bool operator==(const CloseRight&) const = default;
};
struct TogglePin {
    bool operator==(const TogglePin&) const = default;
};
struct ToggleMute {
    bool operator==(const ToggleMute&) const = default;
};
struct SnapshotCurrentTabs {
    bool operator==(const SnapshotCurrentTabs&) const = default;
};
struct CopyLinks {
    CopyLinkScope scope = CopyLinkScope::CurrentTab;
    CopyLinkFormat format = CopyLinkFormat::Url;
    bool operator==(const CopyLinks&) const = default;
};
}  // namespace browser_command
using BrowserCommand =
    std::variant<browser_command::EachTab, browser_command::CurrentTabHasDuplicate,
                 browser_command::StashCurrentWindow, browser_command::RestoreLastStash,
                 browser_command::RestoreStash, browser_command::RestoreRecentlyClosed,
                 browser_command::CloseDuplicates, browser_command::CloseOthers, browser_command::CloseRight,
                 browser_command::TogglePin, browser_command::ToggleMute,
                 browser_command::SnapshotCurrentTabs, browser_command::CopyLinks>;
inline constexpr auto kBrowserCommandNames = std::to_array<std::string_view>(
    {"each_tab", "current_tab_has_duplicate", "stash_current_window", "restore_last_stash", "restore_stash",
     "restore_recently_closed", "close_duplicates", "close_others", "close_right", "toggle_pin",
     "toggle_mute", "snapshot_current_tabs", "copy_links"});
OSTREL_UNION_NAME_TABLE(BrowserCommand, "command", kBrowserCommandNames);

// Why a stash selection was refused. Readers report it as their reading error, with its text.
enum class StashSelectionError {
    Invalid,    // "invalid stash selection": the id is no UUID text, or the indices are out of bounds
    Duplicate,  // "duplicate stash selection": an index occurs twice
};
std::string_view stash_selection_message(StashSelectionError error);

inline constexpr std::size_t kMaxStashSelection = 200;  // indices, and one past the highest index

// Applied on every reading of a BrowserCommand, after its fields are read: a `restore_stash` must name
// its stash by a UUID text (any of the four forms) and choose 1 to 200 distinct indices, each at most
// 199. Gives the command back unchanged, or the first rule that fails. Other commands pass.
[[nodiscard]] std::expected<BrowserCommand, StashSelectionError> check_stash_selection(
    BrowserCommand command);

// Where a capture goes.
namespace capture_output {
struct Clipboard {
    bool operator==(const Clipboard&) const = default;
};
struct Folder {
    std::string path;  // a new picture file is made in this folder
    bool operator==(const Folder&) const = default;
};
}  // namespace capture_output
using CaptureOutput = std::variant<capture_output::Clipboard, capture_output::Folder>;
inline constexpr auto kCaptureOutputNames = std::to_array<std::string_view>({"clipboard", "folder"});
OSTREL_UNION_NAME_TABLE(CaptureOutput, "to", kCaptureOutputNames);

// A region is drawn on Windows' own overlay and always lands on the clipboard, so it has no output.
namespace capture_command {
struct Region {
    bool operator==(const Region&) const = default;
};
struct ActiveWindow {
    CaptureOutput output;
    bool operator==(const ActiveWindow&) const = default;
};
struct FullScreen {
    CaptureOutput output;
    bool operator==(const FullScreen&) const = default;
};
}  // namespace capture_command
using CaptureCommand =
    std::variant<capture_command::Region, capture_command::ActiveWindow, capture_command::FullScreen>;
inline constexpr auto kCaptureCommandNames =
    std::to_array<std::string_view>({"region", "active_window", "full_screen"});
OSTREL_UNION_NAME_TABLE(CaptureCommand, "area", kCaptureCommandNames);

}  // namespace ostrel::core
