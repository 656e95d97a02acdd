// The browser commands' replies, byte for byte: a stash list, a dropped link, the five snapshot states,
// a command result and the tab-set list.
#include <gtest/gtest.h>

#include "codecs/browser_records.hpp"
#include "ostrel-core/json/document.hpp"

namespace ostrel::desktop {
namespace {

namespace json = core::json;
using core::BrowserKind;
using core::BrowserSavedTab;

// Tells apart the ways a stash can lack something: a missing window or restore time is written as
// null, a missing title drops its key, and an empty title or name is still written as "".
TEST(BrowserRecords, StashListsWriteNullForNoWindowAndNoRestore) {
    EXPECT_EQ(json::write_json_document_as(std::vector<storage::TabStash>{}), "[]");
    // The values are positional, in the member order of TabStash, so a reordering there changes
    // what these lines mean. The window id of -5 shows that negative ids pass through with their
    // sign.
    const std::vector<storage::TabStash> stashes{
        {"9f0c8a1e-0000-4000-8000-000000000001",
         "읽을 글",
         BrowserKind::Edge,
         -5,
         {{"https://a.example/", "A \"quoted\""}, {"https://b.example/", std::nullopt}},
         1700000000000,
         1700000005000},
        {"9f0c8a1e-0000-4000-8000-000000000002",
         "",
         BrowserKind::Chrome,
         std::nullopt,
         {{"https://c.example/", ""}},
         1,
         std::nullopt},
    };
    EXPECT_EQ(json::write_json_document_as(stashes),
              R"([{"id":"9f0c8a1e-0000-4000-8000-000000000001","name":"읽을 글","browser":"edge",)"
              R"("window_id":-5,"tabs":[{"url":"https://a.example/","title":"A \"quoted\""},)"
              R"({"url":"https://b.example/"}],"created_at":1700000000000,"last_restored_at":1700000005000},)"
              R"({"id":"9f0c8a1e-0000-4000-8000-000000000002","name":"","browser":"chrome","window_id":null,)"
              R"("tabs":[{"url":"https://c.example/","title":""}],"created_at":1,"last_restored_at":null}])");
}

// The summary with no name, no tabs and a time of -1 shows that empty, zero and negative values
// are written out rather than dropped.
TEST(BrowserRecords, StashedLinksAndTabSetSummaries) {
    EXPECT_EQ(json::write_json_document_as(StashedLink{"a1", "example.com", 1, true}),
              R"({"id":"a1","display_name":"example.com","count":1,"added":true})");
    EXPECT_EQ(json::write_json_document_as(
                  std::vector<storage::TabSetSummary>{{"s1", "아침", 3, 1700000000000}, {"s2", "", 0, -1}}),
              R"([{"id":"s1","display_name":"아침","tab_count":3,"updated_at":1700000000000},)"
              R"({"id":"s2","display_name":"","tab_count":0,"updated_at":-1}])");
}

// The variant's alternative alone decides the `state` text, which comes first in the object. The
// texts are picked by index from kTabSnapshotStateNames, so swapping two entries there changes the
// replies and fails here.
TEST(BrowserRecords, TheFiveSnapshotStates) {
    namespace ts = tab_snapshot;
    struct Case {
        BrowserTabSnapshot snapshot;
        std::string_view json;
    };
    // Ready with an empty list stays "ready" with "tabs":[]; the codec does not turn it into
    // "no_tabs", so whoever builds the snapshot has to choose. Disconnected and Timeout appear
    // with and without a browser, since only their browser is optional, and its absence is a
    // written null.
    const Case cases[] = {
        {ts::Ready{BrowserKind::Chrome, {{"https://a/", "A"}, {"https://b/", std::nullopt}}},
         R"({"state":"ready","browser":"chrome","tabs":[{"url":"https://a/","title":"A"},{"url":"https://b/"}]})"},
        {ts::Ready{BrowserKind::Edge, {}}, R"({"state":"ready","browser":"edge","tabs":[]})"},
        {ts::NoTabs{BrowserKind::Edge}, R"({"state":"no_tabs","browser":"edge"})"},
        {ts::Disconnected{}, R"({"state":"disconnected","browser":null})"},
        {ts::Disconnected{BrowserKind::Chrome}, R"({"state":"disconnected","browser":"chrome"})"},
        {ts::Timeout{BrowserKind::Edge}, R"({"state":"timeout","browser":"edge"})"},
        {ts::Timeout{}, R"({"state":"timeout","browser":null})"},
        {ts::Failed{BrowserKind::Chrome, "탭을 읽지 못했습니다"},
         R"({"state":"failed","browser":"chrome","message":"탭을 읽지 못했습니다"})"},
    };
    // EXPECT lets the remaining states run after a mismatch.
    for (const auto& c : cases) EXPECT_EQ(json::write_json_document_as(c.snapshot), c.json);
}

TEST(BrowserRecords, CommandResultsLeaveOutWhatIsNotThere) {
    // A default result still writes its counts, the empty error list and the empty message; only
    // `matched` and `tabs` are left out.
    EXPECT_EQ(json::write_json_document_as(core::BrowserCommandResult{}),
              R"({"changed_count":0,"skipped_count":0,"errors":[],"message":""})");
    core::BrowserCommandResult result;
    result.changed_count = 2;
    result.errors = {"하나는 열지 못했습니다"};
    result.message = "2개를 다시 열었습니다";
    // Set to false on purpose: a false `matched` must be written, as only an unset one is left
    // out.
    result.matched = false;
    result.tabs = {BrowserSavedTab{"https://a/", std::nullopt}};
    EXPECT_EQ(json::write_json_document_as(result),
              R"({"changed_count":2,"skipped_count":0,"errors":["하나는 열지 못했습니다"],)"
              R"("message":"2개를 다시 열었습니다","matched":false,"tabs":[{"url":"https://a/"}]})");
    // An optional browser can be a whole document by itself, a bare null or a quoted name with no
    // object around it.
    EXPECT_EQ(json::write_json_document_as(std::optional<BrowserKind>{}), "null");
    EXPECT_EQ(json::write_json_document_as(std::optional<BrowserKind>{BrowserKind::Edge}), R"("edge")");
}

}  // namespace
}  // namespace ostrel::desktop
