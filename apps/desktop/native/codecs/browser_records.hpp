#pragma once
// The replies of the browser commands, written by their field tables (compact, members in table order):
//
//   list_tab_stashes       [{"id","name","browser","window_id"|null,"tabs":[{"url"[,"title"]}],
//                            "created_at","last_restored_at"|null}]
//   stash_link             {"id","display_name","count","added"}
//   snapshot_browser_tabs  {"state":"ready","browser","tabs"} | {"state":"no_tabs","browser"}
//                          | {"state":"disconnected"|"timeout","browser"|null}
//                          | {"state":"failed","browser","message"}
//   restore_tab_stash      the extension's BrowserCommandResult, by core's table
//   list_tab_sets          [TabSetSummary], by storage's table
//   browser_connection     "chrome" | "edge" | null
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ostrel-core/json/record.hpp"
#include "ostrel-core/json/tagged.hpp"
#include "ostrel-core/model/browser_records.hpp"
#include "ostrel-core/model_json/browser_records.hpp"
#include "ostrel-storage/browser_records.hpp"
#include "ostrel-storage/browser_records_json.hpp"

namespace ostrel::desktop {

// What a dropped link became: the tab set that holds it now, or held it already.
struct StashedLink {
    std::string id;
    std::string display_name;
    std::uint64_t count = 0;  // the set's links after the call
    bool added = false;       // false when the set already held the address and nothing was written
    friend bool operator==(const StashedLink&, const StashedLink&) = default;
};

// The tabs open in the extension's normal windows, or why there are none to show.
namespace tab_snapshot {
struct Ready {
    core::BrowserKind browser = core::BrowserKind::Chrome;
    std::vector<core::BrowserSavedTab> tabs;
    friend bool operator==(const Ready&, const Ready&) = default;
};
struct NoTabs {
    core::BrowserKind browser = core::BrowserKind::Chrome;
    friend bool operator==(const NoTabs&, const NoTabs&) = default;
};
// No live client; the browser asked for (none when the page asked for any), or the one that went.
struct Disconnected {
    std::optional<core::BrowserKind> browser;
    friend bool operator==(const Disconnected&, const Disconnected&) = default;
};
struct Timeout {
    std::optional<core::BrowserKind> browser;
    friend bool operator==(const Timeout&, const Timeout&) = default;
};
// The extension reported errors; only its message is passed on.
struct Failed {
    core::BrowserKind browser = core::BrowserKind::Chrome;
    std::string message;
    friend bool operator==(const Failed&, const Failed&) = default;
};
}  // namespace tab_snapshot
using BrowserTabSnapshot = std::variant<tab_snapshot::Ready, tab_snapshot::NoTabs, tab_snapshot::Disconnected,
                                        tab_snapshot::Timeout, tab_snapshot::Failed>;
inline constexpr auto kTabSnapshotStateNames =
    std::to_array<std::string_view>({"ready", "no_tabs", "disconnected", "timeout", "failed"});

}  // namespace ostrel::desktop

namespace ostrel::core::json {

// The window and the restore time are written as null when there is none; a tab without a title is
// {"url"} alone.
inline constexpr auto kTabStashJson = record<storage::TabStash>(
    "struct TabStash", field<&storage::TabStash::id>("id"), field<&storage::TabStash::name>("name"),
    field<&storage::TabStash::browser>("browser"), optional_field<&storage::TabStash::window_id>("window_id"),
    field<&storage::TabStash::tabs>("tabs"), field<&storage::TabStash::created_at>("created_at"),
    optional_field<&storage::TabStash::last_restored_at>("last_restored_at"));
template <>
struct JsonCodec<storage::TabStash> : RecordCodec<kTabStashJson> {};

inline constexpr auto kStashedLinkJson = record<desktop::StashedLink>(
    "struct StashedLink", field<&desktop::StashedLink::id>("id"),
    field<&desktop::StashedLink::display_name>("display_name"), field<&desktop::StashedLink::count>("count"),
    field<&desktop::StashedLink::added>("added"));
template <>
struct JsonCodec<desktop::StashedLink> : RecordCodec<kStashedLinkJson> {};

namespace snapshot_json {
namespace ts = desktop::tab_snapshot;
// `tabs` is written also when empty; an unknown browser is written as null.
inline constexpr auto kReady =
    record<ts::Ready>("struct variant BrowserTabSnapshot::Ready", field<&ts::Ready::browser>("browser"),
                      field<&ts::Ready::tabs>("tabs"));
inline constexpr auto kNoTabs =
    record<ts::NoTabs>("struct variant BrowserTabSnapshot::NoTabs", field<&ts::NoTabs::browser>("browser"));
inline constexpr auto kDisconnected = record<ts::Disconnected>(
    "struct variant BrowserTabSnapshot::Disconnected", optional_field<&ts::Disconnected::browser>("browser"));
inline constexpr auto kTimeout = record<ts::Timeout>("struct variant BrowserTabSnapshot::Timeout",
                                                     optional_field<&ts::Timeout::browser>("browser"));
inline constexpr auto kFailed =
    record<ts::Failed>("struct variant BrowserTabSnapshot::Failed", field<&ts::Failed::browser>("browser"),
                       field<&ts::Failed::message>("message"));
inline constexpr auto kSnapshot = internally_tagged<desktop::BrowserTabSnapshot>(
    "state", "internally tagged enum BrowserTabSnapshot",
    variant_body<RecordCodec<kReady>>(desktop::kTabSnapshotStateNames[0]),
    variant_body<RecordCodec<kNoTabs>>(desktop::kTabSnapshotStateNames[1]),
    variant_body<RecordCodec<kDisconnected>>(desktop::kTabSnapshotStateNames[2]),
    variant_body<RecordCodec<kTimeout>>(desktop::kTabSnapshotStateNames[3]),
    variant_body<RecordCodec<kFailed>>(desktop::kTabSnapshotStateNames[4]));
}  // namespace snapshot_json
template <>
struct JsonCodec<desktop::BrowserTabSnapshot> : InternallyTaggedCodec<snapshot_json::kSnapshot> {};

}  // namespace ostrel::core::json
