#pragma once
// The JSON forms of the browser records: the readers both programs use on `tabs_json`, on
// `result_json` and on the extension's requests (one reader per type for all of them); the shelf
// entry and icon forms the desktop program writes and reads; and the tab rules every stored stash and
// shelf entry passes.
//
// The column readers are strict: one JSON value with only white space around it; members in any order,
// an unknown or repeated member refused; the array form (values in member order) accepted too.
#include <span>
#include <string_view>
#include <vector>

#include "ostrel-core/json/codec.hpp"
#include "ostrel-core/json/names.hpp"
#include "ostrel-core/json/record.hpp"
#include "ostrel-core/json/writer.hpp"
#include "ostrel-core/model/skill.hpp"
#include "ostrel-storage/browser_records.hpp"

namespace ostrel::core::json {

// "chrome" or "edge", or the one-member object {"edge":null}.
template <>
struct JsonCodec<storage::BrowserKind> : PlainNameCodec<storage::BrowserKind, storage::kBrowserKindNames> {};

// The title may be absent, null or left off the end of the array form: all three give none.
inline constexpr auto kBrowserSavedTabJson =
    record<storage::BrowserSavedTab>("struct BrowserSavedTab", field<&storage::BrowserSavedTab::url>("url"),
                                     defaulted_field<&storage::BrowserSavedTab::title>("title"));
template <>
struct JsonCodec<storage::BrowserSavedTab> : RecordCodec<kBrowserSavedTabJson> {};

// The first four members are required; the others take none (or the empty tab list) when absent,
// null or left off the end of the array form. A null `tabs` is refused.
inline constexpr auto kBrowserCommandResultJson = record<storage::BrowserCommandResult>(
    "struct BrowserCommandResult", field<&storage::BrowserCommandResult::changed_count>("changed_count"),
    field<&storage::BrowserCommandResult::skipped_count>("skipped_count"),
    field<&storage::BrowserCommandResult::errors>("errors"),
    field<&storage::BrowserCommandResult::message>("message"),
    defaulted_field<&storage::BrowserCommandResult::clipboard_text>("clipboard_text"),
    defaulted_field<&storage::BrowserCommandResult::stash_id>("stash_id"),
    defaulted_field<&storage::BrowserCommandResult::pinned>("pinned"),
    defaulted_field<&storage::BrowserCommandResult::muted>("muted"),
    defaulted_field<&storage::BrowserCommandResult::matched>("matched"),
    defaulted_field<&storage::BrowserCommandResult::tabs>("tabs"));
template <>
struct JsonCodec<storage::BrowserCommandResult> : RecordCodec<kBrowserCommandResultJson> {};

// An absent title, or one left off the end of the array form, is the empty title; a null one is
// refused. The pages' link lists are read with the same codec.
inline constexpr auto kShelfTabJson =
    record<storage::ShelfTab>("struct ShelfTab", field<&storage::ShelfTab::url>("url"),
                              defaulted_field<&storage::ShelfTab::title>("title"));
template <>
struct JsonCodec<storage::ShelfTab> : RecordCodec<kShelfTabJson> {};

// `source` and `last_opened_at` are none when absent or null; the array form needs all seven.
inline constexpr auto kShelfEntryJson = record<storage::ShelfEntry>(
    "struct ShelfEntry", field<&storage::ShelfEntry::id>("id"), field<&storage::ShelfEntry::name>("name"),
    field<&storage::ShelfEntry::note>("note"), field<&storage::ShelfEntry::tabs>("tabs"),
    optional_field<&storage::ShelfEntry::source>("source"),
    field<&storage::ShelfEntry::created_at>("created_at"),
    optional_field<&storage::ShelfEntry::last_opened_at>("last_opened_at"));
template <>
struct JsonCodec<storage::ShelfEntry> : RecordCodec<kShelfEntryJson> {};

}  // namespace ostrel::core::json

namespace ostrel::storage {

// A stash's `tabs_json`: one JSON array of saved tabs, white space around it and nothing else.
core::json::JsonResult<std::vector<BrowserSavedTab>> read_saved_tabs_json(std::string_view text);
// A command's `result_json`, by the same rules.
core::json::JsonResult<BrowserCommandResult> read_browser_command_result_json(std::string_view text);
// A shelf entry's `entry_json`.
core::json::JsonResult<ShelfEntry> read_shelf_entry_json(std::string_view text);
// A quick-deck icon's `icon_json`.
core::json::JsonResult<core::IconRef> read_icon_ref_json(std::string_view text);

// Compact, members in declaration order. An entry writes all seven members, `null` for an unset
// source or opening time; a tab writes its title also when empty.
std::string write_shelf_entry_json(const ShelfEntry& entry);
void write_shelf_entry_compact(const ShelfEntry& entry, core::json::JsonWriter& writer);
void write_shelf_tab_json(const ShelfTab& tab, core::json::JsonWriter& writer);
// {"kind":"builtin","value":"grid"}
void write_icon_ref_json(const core::IconRef& icon, core::json::JsonWriter& writer);

// Same length and, position by position, the same address and title byte for byte.
bool shelf_tabs_equal(std::span<const ShelfTab> a, std::span<const ShelfTab> b);

// The tabs of a stored stash or shelf entry: 1 to 200, each a valid tab link (a supported web address
// without white space; a title of at most 300 characters without control characters).
bool check_stash_tabs(std::span<const BrowserSavedTab> tabs);
bool check_shelf_tabs(std::span<const ShelfTab> tabs);

}  // namespace ostrel::storage
