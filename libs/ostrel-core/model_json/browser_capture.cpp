#include "ostrel-core/model_json/browser_capture.hpp"

#include "ostrel-core/json/record.hpp"
#include "ostrel-core/json/tagged.hpp"
#include "ostrel-core/model_json/plain_names.hpp"
#include "ostrel-core/support/uuid.hpp"

namespace ostrel::core::json {
namespace {

namespace bc = browser_command;
constexpr auto kEachTab = record<bc::EachTab>("struct variant Wire::EachTab",  //
                                              field<&bc::EachTab::operation>("operation"),
                                              field<&bc::EachTab::duplicates_only>("duplicates_only"));
constexpr auto kCurrentTabHasDuplicate =
    record<bc::CurrentTabHasDuplicate>("struct variant Wire::CurrentTabHasDuplicate");
constexpr auto kStashCurrentWindow =
    record<bc::StashCurrentWindow>("struct variant Wire::StashCurrentWindow");
constexpr auto kRestoreLastStash = record<bc::RestoreLastStash>("struct variant Wire::RestoreLastStash");
constexpr auto kRestoreStash = record<bc::RestoreStash>(
    "struct variant Wire::RestoreStash",  //
    field<&bc::RestoreStash::id>("id"), field<&bc::RestoreStash::indices, IndexListCodec>("indices"));
constexpr auto kRestoreRecentlyClosed =
    record<bc::RestoreRecentlyClosed>("struct variant Wire::RestoreRecentlyClosed");
constexpr auto kCloseDuplicates = record<bc::CloseDuplicates>("struct variant Wire::CloseDuplicates");
constexpr auto kCloseOthers = record<bc::CloseOthers>("struct variant Wire::CloseOthers");
constexpr auto kCloseRight = record<bc::CloseRight>("struct variant Wire::CloseRight");
constexpr auto kTogglePin = record<bc::TogglePin>("struct variant Wire::TogglePin");
constexpr auto kToggleMuteTab = record<bc::ToggleMute>("struct variant Wire::ToggleMute");
constexpr auto kSnapshotCurrentTabs =
    record<bc::SnapshotCurrentTabs>("struct variant Wire::SnapshotCurrentTabs");
constexpr auto kCopyLinks =
    record<bc::CopyLinks>("struct variant Wire::CopyLinks",  //
                          field<&bc::CopyLinks::scope>("scope"), field<&bc::CopyLinks::format>("format"));
constexpr auto kBrowserCommand = internally_tagged<BrowserCommand>(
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

constexpr auto kClipboardOutput = record<capture_output::Clipboard>("struct variant Wire::Clipboard");
constexpr auto kFolderOutput = record<capture_output::Folder>("struct variant Wire::Folder",
                                                              field<&capture_output::Folder::path>("path"));
constexpr auto kCaptureOutput =
    internally_tagged<CaptureOutput>(NameTable<CaptureOutput>::tag_key, "internally tagged enum Wire",
                                     variant_body<RecordCodec<kClipboardOutput>>(kCaptureOutputNames[0]),
                                     variant_body<RecordCodec<kFolderOutput>>(kCaptureOutputNames[1]));

namespace cc = capture_command;
constexpr auto kRegionCapture = record<cc::Region>("struct variant Wire::Region");
constexpr auto kActiveWindowCapture =
    record<cc::ActiveWindow>("struct variant Wire::ActiveWindow", field<&cc::ActiveWindow::output>("output"));
constexpr auto kFullScreenCapture =
    record<cc::FullScreen>("struct variant Wire::FullScreen", field<&cc::FullScreen::output>("output"));
constexpr auto kCaptureCommand = internally_tagged<CaptureCommand>(
    NameTable<CaptureCommand>::tag_key, "internally tagged enum Wire",
    variant_body<RecordCodec<kRegionCapture>>(kCaptureCommandNames[0]),
    variant_body<RecordCodec<kActiveWindowCapture>>(kCaptureCommandNames[1]),
    variant_body<RecordCodec<kFullScreenCapture>>(kCaptureCommandNames[2]));

// The command as read becomes the final command: the stash selection rule holds, and a stash id
// that passed it is given in its canonical form.
JsonResult<BrowserCommand> finish(BrowserCommand&& read) {
    auto checked = check_stash_selection(std::move(read));
    if (!checked) return read_error(std::string(stash_selection_message(checked.error())));
    if (auto* stash = std::get_if<bc::RestoreStash>(&*checked)) {
        if (auto id = parse_uuid(stash->id)) stash->id = to_string(*id);
    }
    return std::move(*checked);
}

}  // namespace

OSTREL_DEFINE_JSON_CODEC(BrowserCommand, ConvertedCodec<InternallyTaggedCodec<kBrowserCommand>, &finish>)
OSTREL_DEFINE_JSON_CODEC(CaptureOutput, InternallyTaggedCodec<kCaptureOutput>)
OSTREL_DEFINE_JSON_CODEC(CaptureCommand, InternallyTaggedCodec<kCaptureCommand>)

}  // namespace ostrel::core::json
