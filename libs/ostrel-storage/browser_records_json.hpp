#pragma once
// The JSON forms of the stored browser records: the column readers both programs use on `tabs_json`
// and `result_json` (core's codecs of the records, also used on the extension's requests); the shelf
// entry and icon forms the desktop program writes and reads; the tab-set summary both programs list; and the
// tab rules every stored stash and shelf entry passes.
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
#include "ostrel-core/model_json/browser_records.hpp"
#include "ostrel-storage/browser_records.hpp"
#include "ostrel-storage/tab_sets.hpp"

namespace ostrel::core::json {

// An absent title, or one left off the end of the array form, is the empty title; a null one is
// refused. The pages' link lists are read with the same codec. Both members are always written.
inline constexpr auto kShelfTabJson =
    record<storage::ShelfTab>("struct ShelfTab", field<&storage::ShelfTab::url>("url"),
                              defaulted_field<&storage::ShelfTab::title>("title"));
template <>
struct JsonCodec<storage::ShelfTab> : RecordCodec<kShelfTabJson> {};

// `source` and `last_opened_at` are none when absent or null; the array form needs all seven. All
// seven are written, none as null.
inline constexpr auto kShelfEntryJson = record<storage::ShelfEntry>(
    "struct ShelfEntry", field<&storage::ShelfEntry::id>("id"), field<&storage::ShelfEntry::name>("name"),
    field<&storage::ShelfEntry::note>("note"), field<&storage::ShelfEntry::tabs>("tabs"),
    optional_field<&storage::ShelfEntry::source>("source"),
    field<&storage::ShelfEntry::created_at>("created_at"),
    optional_field<&storage::ShelfEntry::last_opened_at>("last_opened_at"));
template <>
struct JsonCodec<storage::ShelfEntry> : RecordCodec<kShelfEntryJson> {};

// An element of both programs' tab-set lists.
inline constexpr auto kTabSetSummaryJson =
    record<storage::TabSetSummary>("struct TabSetSummary", field<&storage::TabSetSummary::id>("id"),
                                   field<&storage::TabSetSummary::display_name>("display_name"),
                                   field<&storage::TabSetSummary::tab_count>("tab_count"),
                                   field<&storage::TabSetSummary::updated_at>("updated_at"));
template <>
struct JsonCodec<storage::TabSetSummary> : RecordCodec<kTabSetSummaryJson> {};

}  // namespace ostrel::core::json

namespace ostrel::storage {

// A stash's `tabs_json`: one JSON array of saved tabs, white space around it and nothing else.
[[nodiscard]] core::json::JsonResult<std::vector<core::BrowserSavedTab>> read_saved_tabs_json(
    std::string_view text);
// A command's `result_json`, by the same rules.
[[nodiscard]] core::json::JsonResult<core::BrowserCommandResult> read_browser_command_result_json(
    std::string_view text);
// A shelf entry's `entry_json`.
[[nodiscard]] core::json::JsonResult<ShelfEntry> read_shelf_entry_json(std::string_view text);
// A quick-deck icon's `icon_json`.
[[nodiscard]] core::json::JsonResult<core::IconRef> read_icon_ref_json(std::string_view text);

// The two texts the bridge writes: a stash's `tabs_json` (a tab's title only when it has one) and a
// command's `result_json` (its four required members always, the optional ones only when set, and
// `tabs` only when not empty). Compact, optional members left out, never null.
std::string write_saved_tabs_json(const std::vector<core::BrowserSavedTab>& tabs);
std::string write_browser_command_result_json(const core::BrowserCommandResult& result);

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
bool check_stash_tabs(std::span<const core::BrowserSavedTab> tabs);
bool check_shelf_tabs(std::span<const ShelfTab> tabs);

}  // namespace ostrel::storage
