/*
 * Describes each command as a small constexpr record, joins the records into one tagged union per
 * command type, and hands each union out through ModelForm. In a reading the tag selects a record,
 * and the record then reads its own fields. Two of the capture commands nest a capture output,
 * which is a tagged union with a tag of its own. Browser commands alone pass through a further
 * step, `finish`, once their fields are read.
 */
#pragma once
// The field tables of the browser and capture commands: the codecs of browser_capture.cpp are built from
// them, and the pages' contract is written from them. Internal to the JSON forms of the model.
#include "ostrel-core/json/record.hpp"
#include "ostrel-core/json/tagged.hpp"
#include "ostrel-core/model_json/browser_capture.hpp"
#include "ostrel-core/model_json/forms.hpp"
#include "ostrel-core/model_json/plain_names.hpp"
#include "ostrel-core/support/uuid.hpp"

namespace ostrel::core::json {
namespace browser_capture_tables {

namespace bc = browser_command;
// The tag `command` is not listed as a field because the union below handles it. Both members are
// plain fields rather than defaulted ones, so leaving out `duplicates_only` does not mean false.
inline constexpr auto kEachTab = record<bc::EachTab>("struct variant Wire::EachTab",  //
                                                     field<&bc::EachTab::operation>("operation"),
                                                     field<&bc::EachTab::duplicates_only>("duplicates_only"));
// A command without parameters still needs a record, since each entry of the union is built from a
// RecordCodec.
inline constexpr auto kCurrentTabHasDuplicate =
    record<bc::CurrentTabHasDuplicate>("struct variant Wire::CurrentTabHasDuplicate");
inline constexpr auto kStashCurrentWindow =
    record<bc::StashCurrentWindow>("struct variant Wire::StashCurrentWindow");
inline constexpr auto kRestoreLastStash =
    record<bc::RestoreLastStash>("struct variant Wire::RestoreLastStash");
// This record covers only the shape of the command. Whether the indices make a valid selection is
// decided later, in `finish`, so a list that reads well here can still be refused.
inline constexpr auto kRestoreStash = record<bc::RestoreStash>(
    "struct variant Wire::RestoreStash",  //
    field<&bc::RestoreStash::id>("id"), field<&bc::RestoreStash::indices, IndexListCodec>("indices"));
inline constexpr auto kRestoreRecentlyClosed =
    record<bc::RestoreRecentlyClosed>("struct variant Wire::RestoreRecentlyClosed");
inline constexpr auto kCloseDuplicates = record<bc::CloseDuplicates>("struct variant Wire::CloseDuplicates");
inline constexpr auto kCloseOthers = record<bc::CloseOthers>("struct variant Wire::CloseOthers");
inline constexpr auto kCloseRight = record<bc::CloseRight>("struct variant Wire::CloseRight");
inline constexpr auto kTogglePin = record<bc::TogglePin>("struct variant Wire::TogglePin");
inline constexpr auto kToggleMuteTab = record<bc::ToggleMute>("struct variant Wire::ToggleMute");
inline constexpr auto kSnapshotCurrentTabs =
    record<bc::SnapshotCurrentTabs>("struct variant Wire::SnapshotCurrentTabs");
inline constexpr auto kCopyLinks =
    record<bc::CopyLinks>("struct variant Wire::CopyLinks",  //
                          field<&bc::CopyLinks::scope>("scope"), field<&bc::CopyLinks::format>("format"));
// Names are picked by position, so a record and its index must move together: index 4 ties the
// fifth name to `kRestoreStash`. A new command needs its name, its record and its entry here.
inline constexpr auto kBrowserCommand = internally_tagged<BrowserCommand>(
    NameTable<BrowserCommand>::tag_key, "internally tagged enum Wire",
    variant_body<RecordCodec<kEachTab>>(kBrowserCommandNames[0]),
    variant_body<RecordCodec<kCurrentTabHasDuplicate>>(kBrowserCommandNames[1]),
    variant_body<RecordCodec<kStashCurrentWindow>>(kBrowserCommandNames[2]),
    variant_body<RecordCodec<kRestoreLastStash>>(kBrowserCommandNames[3]),
    variant_body<RecordCodec<kRestoreStash>>(kBrowserCommandNames[4]),
    variant_body<RecordCodec<kRestoreRecentlyClosed>>(kBrowserCommandNames[5]),
    variant_body<RecordCodec<kCloseDuplicates>>(kBrowserCommandNames[6]),
    variant_body<RecordCodec<kCloseOthers>>(kBrowserCommandNames[7]),
    variant_body<RecordCodec<kCloseRight>>(kBrowserCommandNames[8]),
    variant_body<RecordCodec<kTogglePin>>(kBrowserCommandNames[9]),
    variant_body<RecordCodec<kToggleMuteTab>>(kBrowserCommandNames[10]),
    variant_body<RecordCodec<kSnapshotCurrentTabs>>(kBrowserCommandNames[11]),
    variant_body<RecordCodec<kCopyLinks>>(kBrowserCommandNames[12]));

inline constexpr auto kClipboardOutput = record<capture_output::Clipboard>("struct variant Wire::Clipboard");
// The path is taken as plain text; an empty one is not turned away at this point, and the reading
// corpus holds such a folder.
inline constexpr auto kFolderOutput = record<capture_output::Folder>(
    "struct variant Wire::Folder", field<&capture_output::Folder::path>("path"));
inline constexpr auto kCaptureOutput =
    internally_tagged<CaptureOutput>(NameTable<CaptureOutput>::tag_key, "internally tagged enum Wire",
                                     variant_body<RecordCodec<kClipboardOutput>>(kCaptureOutputNames[0]),
                                     variant_body<RecordCodec<kFolderOutput>>(kCaptureOutputNames[1]));

namespace cc = capture_command;
// A region capture has no `output` field, unlike the two captures below.
inline constexpr auto kRegionCapture = record<cc::Region>("struct variant Wire::Region");
// The output is an object inside the command's object, so `area` and `to` sit at different levels:
// a folder's `path` belongs beside `to`, not beside `area`.
inline constexpr auto kActiveWindowCapture =
    record<cc::ActiveWindow>("struct variant Wire::ActiveWindow", field<&cc::ActiveWindow::output>("output"));
inline constexpr auto kFullScreenCapture =
    record<cc::FullScreen>("struct variant Wire::FullScreen", field<&cc::FullScreen::output>("output"));
inline constexpr auto kCaptureCommand = internally_tagged<CaptureCommand>(
    NameTable<CaptureCommand>::tag_key, "internally tagged enum Wire",
    variant_body<RecordCodec<kRegionCapture>>(kCaptureCommandNames[0]),
    variant_body<RecordCodec<kActiveWindowCapture>>(kCaptureCommandNames[1]),
    variant_body<RecordCodec<kFullScreenCapture>>(kCaptureCommandNames[2]));

// The command as read becomes the final command: the stash selection rule holds, and a stash id
// that passed it is given in its canonical form.
inline JsonResult<BrowserCommand> finish(BrowserCommand&& read) {
    // The check comes before the id is rewritten, so a refused command leaves with its message and
    // is never changed.
    auto checked = check_stash_selection(std::move(read));
    if (!checked) return read_error(std::string(stash_selection_message(checked.error())));
    // For every other command this gives null, and the command goes on just as the check returned
    // it.
    if (auto* stash = std::get_if<bc::RestoreStash>(&*checked)) {
        // The id is replaced in place only when it parses; otherwise its text stays as it was.
        if (auto id = parse_uuid(stash->id)) stash->id = to_string(*id);
    }
    return std::move(*checked);
}

}  // namespace browser_capture_tables

// This form adds `finish` to the table's codec, so whatever reads through ModelForm gets the
// checked command. Using the table's codec directly would skip both the check and the rewriting of
// the id.
template <>
struct ModelForm<BrowserCommand> {
    // This is the model's own type name; error messages take theirs from the tables, which say
    // Wire.
    static constexpr std::string_view name = "BrowserCommand";
    using codec = ConvertedCodec<InternallyTaggedCodec<browser_capture_tables::kBrowserCommand>,
                                 &browser_capture_tables::finish>;
};
// Captures need no step after reading, so the table's codec is used as it is.
template <>
struct ModelForm<CaptureOutput> {
    static constexpr std::string_view name = "CaptureOutput";
    using codec = InternallyTaggedCodec<browser_capture_tables::kCaptureOutput>;
};
template <>
struct ModelForm<CaptureCommand> {
    static constexpr std::string_view name = "CaptureCommand";
    using codec = InternallyTaggedCodec<browser_capture_tables::kCaptureCommand>;
};

}  // namespace ostrel::core::json
