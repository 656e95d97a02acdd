#include "ostrel-storage/browser_records_json.hpp"

#include <gtest/gtest.h>

#include "ostrel-core/json/document.hpp"
#include "ostrel-storage/storage_testing.hpp"
#include "ostrel-storage/tab_stashes.hpp"

namespace ostrel::storage {
namespace {

using core::json::JsonResult;

std::string outcome(const JsonResult<BrowserCommandResult>& read) {
    return read ? std::string("ok") : read.error().message;
}

TEST(BrowserCommandResultJson, RequiredMembersRangesAndForms) {
    struct Case {
        std::string json;
        std::string outcome;  // "ok" or the message without its position
    };
    const Case cases[] = {
        {R"({"changed_count":0,"skipped_count":0,"errors":[],"message":""})", "ok"},
        {R"({"message":"m","errors":[],"skipped_count":1,"changed_count":4294967295})", "ok"},
        {R"({"changed_count":4294967296,"skipped_count":0,"errors":[],"message":""})",
         "invalid value: integer `4294967296`, expected u32"},
        {R"({"changed_count":-1,"skipped_count":0,"errors":[],"message":""})", "invalid value: integer `-1`, expected u32"},
        {R"({"changed_count":2.0,"skipped_count":0,"errors":[],"message":""})",
         "invalid type: floating point `2.0`, expected u32"},
        {R"({"changed_count":"2","skipped_count":0,"errors":[],"message":""})",
         "invalid type: string \"2\", expected u32"},
        {R"({"skipped_count":0,"errors":[]})", "missing field `changed_count`"},
        {R"({"changed_count":0,"skipped_count":0,"errors":null,"message":""})", "invalid type: null, expected a sequence"},
        {R"({"changed_count":0,"skipped_count":0,"errors":["a",null],"message":""})",
         "invalid type: null, expected a string"},
        {R"({"changed_count":0,"skipped_count":0,"errors":[],"message":"","tabs":null})",
         "invalid type: null, expected a sequence"},
        {R"({"changed_count":0,"skipped_count":0,"errors":[],"message":"","stash_id":null,"pinned":null})", "ok"},
        {R"({"changed_count":0,"skipped_count":0,"errors":[],"message":"","extra":1})",
         "unknown field `extra`, expected one of `changed_count`, `skipped_count`, `errors`, `message`, "
         "`clipboard_text`, `stash_id`, `pinned`, `muted`, `matched`, `tabs`"},
        {R"({"changed_count":0,"changed_count":0})", "duplicate field `changed_count`"},
        {R"([3,0,[],"done"])", "ok"},
        {R"([3,0,[]])", "invalid length 3, expected struct BrowserCommandResult with 10 elements"},
        {R"([3,0,[],"m",null,null,null,null,null,[],1])", "trailing characters"},
        {R"("result")", "invalid type: string \"result\", expected struct BrowserCommandResult"},
    };
    for (const auto& c : cases) EXPECT_EQ(outcome(read_browser_command_result_json(c.json)), c.outcome) << c.json;
}

TEST(BrowserCommandResultJson, OptionalMembersAreThreeState) {
    auto read = read_browser_command_result_json(
        R"( {"changed_count":1,"skipped_count":2,"errors":["e"],"message":"m","pinned":false,"tabs":[["https://a"],{"url":"https://b","title":null},{"url":"https://c","title":""}]}
)");
    ASSERT_TRUE(read) << read.error().display();
    BrowserCommandResult expected;
    expected.changed_count = 1;
    expected.skipped_count = 2;
    expected.errors = {"e"};
    expected.message = "m";
    expected.pinned = false;
    expected.tabs = {{"https://a", std::nullopt}, {"https://b", std::nullopt}, {"https://c", ""}};
    EXPECT_EQ(*read, expected);
    EXPECT_FALSE(read_browser_command_result_json(R"({"changed_count":0,"skipped_count":0,"errors":[],"message":""}x)"));
}

TEST(BrowserSavedTabJson, UrlRequiredTitleOptional) {
    struct Case {
        std::string json;
        std::string outcome;
    };
    const Case cases[] = {
        {R"([{"url":"u"},{"url":"u","title":null},["u"],["u","t"]])", "ok"},
        {R"([{"title":"t"}])", "missing field `url`"},
        {R"([{"url":"u","favicon":"f"}])", "unknown field `favicon`, expected `url` or `title`"},
        {R"([[]])", "invalid length 0, expected struct BrowserSavedTab with 2 elements"},
        {R"([["u","t","x"]])", "trailing characters"},
        {R"({"url":"u"})", "invalid type: map, expected a sequence"},
    };
    for (const auto& c : cases) {
        auto read = read_saved_tabs_json(c.json);
        EXPECT_EQ(read ? std::string("ok") : read.error().message, c.outcome) << c.json;
    }
}

TEST(BrowserKindJson, NamesAndTheOneMemberObject) {
    struct Case {
        std::string json;
        std::optional<BrowserKind> kind;
    };
    const Case cases[] = {
        {R"("chrome")", BrowserKind::Chrome}, {R"("edge")", BrowserKind::Edge}, {R"({"edge":null})", BrowserKind::Edge},
        {R"("Chrome")", std::nullopt},        {"null", std::nullopt},          {R"({"edge":1})", std::nullopt},
        {R"({})", std::nullopt},              {R"(["edge"])", std::nullopt},
    };
    for (const auto& c : cases) {
        auto read = core::json::read_json_document_as<BrowserKind>(c.json);
        EXPECT_EQ(read ? std::optional<BrowserKind>(*read) : std::nullopt, c.kind) << c.json;
    }
}

TEST(StashTabs, OneToTwoHundredValidLinks) {
    const BrowserSavedTab good{"https://a", "Title"};
    struct Case {
        std::string name;
        std::vector<BrowserSavedTab> tabs;
        bool ok;
    };
    const Case cases[] = {
        {"none", {}, false},
        {"one", {good}, true},
        {"two hundred", std::vector<BrowserSavedTab>(200, good), true},
        {"two hundred and one", std::vector<BrowserSavedTab>(201, good), false},
        {"no title", {{"https://a", std::nullopt}}, true},
        {"white space in the address", {{"https://a b", std::nullopt}}, false},
        {"not a web address", {{"file:///a", std::nullopt}}, false},
        {"title of 300 characters", {{"https://a", std::string(300, 'x')}}, true},
        {"title of 301 characters", {{"https://a", std::string(301, 'x')}}, false},
        {"control character in the title", {{"https://a", "a\tb"}}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(check_stash_tabs(c.tabs), c.ok) << c.name;
}

class StoredStash : public ::testing::Test {
protected:
    testing::TempDir dir;
    testing::ManualClock clock;
    Database db = testing::open_or_fail(dir / "ostrel.db", clock);

    void insert(std::string_view id, std::string_view browser, std::string_view tabs_json) {
        auto stmt = db.prepare(
            "INSERT INTO tab_stashes (id, browser, window_id, tabs_json, created_at, name) VALUES (?1, ?2, 7, ?3, 5, 'n')");
        ASSERT_TRUE(stmt);
        stmt->bind(1, id).bind(2, browser).bind(3, tabs_json);
        ASSERT_TRUE(stmt->run());
    }
};

TEST_F(StoredStash, LoadsByAnyFormOfItsIdAndChecksWhatItReads) {
    const std::string id = "0a1b2c3d-0000-4000-8000-00000000000f";
    insert(id, "edge", R"([{"url":"https://a","title":"A"}])");
    insert("bad-browser", "firefox", R"([{"url":"https://a"}])");
    insert("bad-json", "chrome", R"([{"url":1}])");
    insert("no-tabs", "chrome", "[]");
    for (std::string form : {id, std::string("{0A1B2C3D-0000-4000-8000-00000000000F}"),
                             std::string("urn:uuid:") + id, std::string("0a1b2c3d00004000800000000000000f")}) {
        auto stash = testing::ok(load_tab_stash(db, form));
        ASSERT_TRUE(stash) << form;
        EXPECT_EQ(*stash, (TabStash{form, "n", BrowserKind::Edge, 7, {{"https://a", "A"}}, 5, std::nullopt}));
    }
    EXPECT_EQ(testing::ok(load_tab_stash(db, "absent")), std::nullopt);
    EXPECT_EQ(load_tab_stash(db, "bad-browser").error().kind(), StorageErrorKind::InvalidBrowserData);
    EXPECT_EQ(load_tab_stash(db, "bad-json").error().kind(), StorageErrorKind::Corrupt);
    EXPECT_EQ(load_tab_stash(db, "no-tabs").error().kind(), StorageErrorKind::InvalidBrowserData);
}

}  // namespace
}  // namespace ostrel::storage
