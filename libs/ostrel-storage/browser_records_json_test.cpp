/*
 * Pins the JSON forms of the stored browser records: which texts the readers accept, the wording
 * of their errors and the exact bytes the writers produce. Most tests are tables in which each row
 * holds an input and its outcome, with the input printed on failure. The last tests also cover the
 * tab rules, which are separate from reading: a text may parse and its tabs still be refused.
 */
#include "ostrel-storage/browser_records_json.hpp"

#include <gtest/gtest.h>

#include "ostrel-core/json/document.hpp"
#include "ostrel-storage/testing/storage_testing.hpp"

namespace ostrel::storage {
namespace {

using core::json::JsonResult;

// Folds a read into one string, so a table can expect either success or the exact error message in
// the same column.
std::string outcome(const JsonResult<core::BrowserCommandResult>& read) {
    return read ? std::string("ok") : read.error().message;
}

// Member order is free, but all four required members must be there. When several are missing, the
// first in declaration order is named; a repeated member is reported as soon as it is met, before
// any missing one.
TEST(BrowserCommandResultJson, RequiredMembersRangesAndForms) {
    struct Case {
        std::string json;
        std::string outcome;  // "ok" or the message without its position
    };
    // 4294967295 is the largest count that fits and one more is refused; 2.0 is refused although
    // it is whole. A null is accepted for stash_id and pinned but not for tabs. In the array form
    // four values are enough, three are too short, and an eleventh is reported as trailing
    // characters.
    const Case cases[] = {
        {R"({"changed_count":0,"skipped_count":0,"errors":[],"message":""})", "ok"},
        {R"({"message":"m","errors":[],"skipped_count":1,"changed_count":4294967295})", "ok"},
        {R"({"changed_count":4294967296,"skipped_count":0,"errors":[],"message":""})",
         "invalid value: integer `4294967296`, expected u32"},
        {R"({"changed_count":-1,"skipped_count":0,"errors":[],"message":""})",
         "invalid value: integer `-1`, expected u32"},
        {R"({"changed_count":2.0,"skipped_count":0,"errors":[],"message":""})",
         "invalid type: floating point `2.0`, expected u32"},
        {R"({"changed_count":"2","skipped_count":0,"errors":[],"message":""})",
         "invalid type: string \"2\", expected u32"},
        {R"({"skipped_count":0,"errors":[]})", "missing field `changed_count`"},
        {R"({"changed_count":0,"skipped_count":0,"errors":null,"message":""})",
         "invalid type: null, expected a sequence"},
        {R"({"changed_count":0,"skipped_count":0,"errors":["a",null],"message":""})",
         "invalid type: null, expected a string"},
        {R"({"changed_count":0,"skipped_count":0,"errors":[],"message":"","tabs":null})",
         "invalid type: null, expected a sequence"},
        {R"({"changed_count":0,"skipped_count":0,"errors":[],"message":"","stash_id":null,"pinned":null})",
         "ok"},
        {R"({"changed_count":0,"skipped_count":0,"errors":[],"message":"","extra":1})",
         "unknown field `extra`, expected one of `changed_count`, `skipped_count`, `errors`, `message`, "
         "`clipboard_text`, `stash_id`, `pinned`, `muted`, `matched`, `tabs`"},
        {R"({"changed_count":0,"changed_count":0})", "duplicate field `changed_count`"},
        {R"([3,0,[],"done"])", "ok"},
        {R"([3,0,[]])", "invalid length 3, expected struct BrowserCommandResult with 10 elements"},
        {R"([3,0,[],"m",null,null,null,null,null,[],1])", "trailing characters"},
        {R"("result")", "invalid type: string \"result\", expected struct BrowserCommandResult"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(outcome(read_browser_command_result_json(c.json)), c.outcome) << c.json;
}

TEST(BrowserCommandResultJson, OptionalMembersAreThreeState) {
    // The text has a space before it and a line break after it, both allowed. Its three tabs give
    // the title as left off the array form, as null and as an empty string.
    auto read = read_browser_command_result_json(
        R"( {"changed_count":1,"skipped_count":2,"errors":["e"],"message":"m","pinned":false,"tabs":[["https://a"],{"url":"https://b","title":null},{"url":"https://c","title":""}]}
)");
    ASSERT_TRUE(read) << read.error().display();
    core::BrowserCommandResult expected;
    expected.changed_count = 1;
    expected.skipped_count = 2;
    expected.errors = {"e"};
    expected.message = "m";
    // A flag set to false is not the same as one never sent: muted and matched stay unset in the
    // expected value.
    expected.pinned = false;
    // The left-off title and the null one both read as no title, while the empty string stays a
    // title that is set.
    expected.tabs = {{"https://a", std::nullopt}, {"https://b", std::nullopt}, {"https://c", ""}};
    EXPECT_EQ(*read, expected);
    // One stray character after the closing brace is enough to refuse an otherwise valid text.
    EXPECT_FALSE(read_browser_command_result_json(
        R"({"changed_count":0,"skipped_count":0,"errors":[],"message":""}x)"));
}

TEST(BrowserSavedTabJson, UrlRequiredTitleOptional) {
    struct Case {
        std::string json;
        std::string outcome;
    };
    // The reader looks at form only, so "u" passes as an address. In the array form the title may
    // be left off the end, but an empty array lacks the address and a third value is too many.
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
        std::optional<core::BrowserKind> kind;
    };
    // Names match by exact case. The object form must have the name as its one member with null as
    // the value, so 1 in its place, an empty object and an array are all refused.
    const Case cases[] = {
        {R"("chrome")", core::BrowserKind::Chrome},
        {R"("edge")", core::BrowserKind::Edge},
        {R"({"edge":null})", core::BrowserKind::Edge},
        {R"("Chrome")", std::nullopt},
        {"null", std::nullopt},
        {R"({"edge":1})", std::nullopt},
        {R"({})", std::nullopt},
        {R"(["edge"])", std::nullopt},
    };
    for (const auto& c : cases) {
        auto read = core::json::read_json_document_as<core::BrowserKind>(c.json);
        // Turns a failed read into an empty optional, so this table checks that a text is refused
        // but not how the error is worded.
        EXPECT_EQ(read ? std::optional<core::BrowserKind>(*read) : std::nullopt, c.kind) << c.json;
    }
}

TEST(StashTabs, OneToTwoHundredValidLinks) {
    const core::BrowserSavedTab good{"https://a", "Title"};
    struct Case {
        std::string name;
        std::vector<core::BrowserSavedTab> tabs;
        bool ok;
    };
    // The list is tried at 0, 1, 200 and 201 tabs and the title at 300 and 301 characters. A
    // missing title is fine, but a space in the address or a tab in the title refuses the list.
    const Case cases[] = {
        {"none", {}, false},
        {"one", {good}, true},
        {"two hundred", std::vector<core::BrowserSavedTab>(200, good), true},
        {"two hundred and one", std::vector<core::BrowserSavedTab>(201, good), false},
        {"no title", {{"https://a", std::nullopt}}, true},
        {"white space in the address", {{"https://a b", std::nullopt}}, false},
        {"not a web address", {{"file:///a", std::nullopt}}, false},
        {"title of 300 characters", {{"https://a", std::string(300, 'x')}}, true},
        {"title of 301 characters", {{"https://a", std::string(301, 'x')}}, false},
        {"control character in the title", {{"https://a", "a\tb"}}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(check_stash_tabs(c.tabs), c.ok) << c.name;
}

TEST(ShelfEntryJson, WritesEveryMemberInOrderAndReadsItBack) {
    // Chosen to strain the writer: a name with Korean letters and quotes, an empty note, an empty
    // title, a negative creation time and two unset members.
    ShelfEntry entry{"0a1b2c3d-0000-4000-8000-00000000000f",
                     "이름 \"q\"",
                     "",
                     {{"https://a", ""}, {"https://b", "B"}},
                     std::nullopt,
                     -5,
                     std::nullopt};
    const std::string json = write_shelf_entry_json(entry);
    // Quotes are escaped and the Korean letters stay as they are. The unset source and opening
    // time appear as null rather than being left out, unlike the unset members of a command
    // result.
    EXPECT_EQ(
        json,
        R"({"id":"0a1b2c3d-0000-4000-8000-00000000000f","name":"이름 \"q\"","note":"","tabs":[{"url":"https://a","title":""},)"
        R"({"url":"https://b","title":"B"}],"source":null,"created_at":-5,"last_opened_at":null})");
    EXPECT_EQ(read_shelf_entry_json(json), entry);

    entry.source = core::BrowserKind::Edge;
    entry.last_opened_at = 1'700'000'000'000;
    entry.note = "line\nbreak\ttab";
    const std::string opened = write_shelf_entry_json(entry);
    // The raw string holds a backslash followed by a letter, so this finds the escaped forms in
    // the text and not a real line break or tab.
    EXPECT_NE(opened.find(R"("note":"line\nbreak\ttab")"), std::string::npos) << opened;
    EXPECT_TRUE(opened.ends_with(R"("source":"edge","created_at":-5,"last_opened_at":1700000000000})"))
        << opened;
    EXPECT_EQ(read_shelf_entry_json(opened), entry);
}

TEST(ShelfEntryJson, StrictReading) {
    const std::string tabs = R"("tabs":[{"url":"https://a","title":"A"}])";
    // Leaves the object open on purpose: each case adds its remaining members and the closing
    // brace.
    const std::string head = R"({"id":"i","name":"n","note":"",)" + tabs;
    struct Case {
        std::string json;
        std::string outcome;  // "ok" or the message without its position
    };
    // The creation time covers the signed 64-bit range: -9223372036854775808 is accepted, while
    // 9223372036854775808 is one past the top and refused. The array form needs all seven values,
    // so six fail even though the missing last one could be null; the tab inside it may still
    // leave off its title.
    const Case cases[] = {
        {head + R"(,"created_at":1})", "ok"},
        {head + R"(,"source":null,"created_at":1,"last_opened_at":null})", "ok"},
        {head + R"(,"source":{"edge":null},"created_at":1})", "ok"},
        {R"({"created_at":-9223372036854775808,"note":"","name":"n","id":"i",)" + tabs + "}", "ok"},
        {head + R"(,"created_at":1} )" + "\n", "ok"},
        {head + R"(,"created_at":1}x)", "trailing characters"},
        {head + "}", "missing field `created_at`"},
        {head + R"(,"created_at":1,"pinned":true})",
         "unknown field `pinned`, expected one of `id`, `name`, `note`, `tabs`, `source`, `created_at`, "
         "`last_opened_at`"},
        {head + R"(,"created_at":1,"created_at":2})", "duplicate field `created_at`"},
        {head + R"(,"created_at":1.0})", "invalid type: floating point `1.0`, expected i64"},
        {head + R"(,"created_at":9223372036854775808})",
         "invalid value: integer `9223372036854775808`, expected i64"},
        {head + R"(,"created_at":1,"source":"Edge"})", "unknown variant `Edge`, expected `chrome` or `edge`"},
        {head + R"(,"created_at":1,"last_opened_at":"1"})", "invalid type: string \"1\", expected i64"},
        {R"(["i","n","",[["https://a"]],null,5,null])", "ok"},
        {R"(["i","n","",[["https://a"]],null,5])",
         "invalid length 6, expected struct ShelfEntry with 7 elements"},
        {R"({"id":"i","name":"n","note":"","tabs":[{"url":"https://a","title":null}],"created_at":1})",
         "invalid type: null, expected a string"},
        {R"({"id":"i","name":"n","note":null,"tabs":[],"created_at":1})",
         "invalid type: null, expected a string"},
    };
    for (const auto& c : cases) {
        auto read = read_shelf_entry_json(c.json);
        EXPECT_EQ(read ? std::string("ok") : read.error().message, c.outcome) << c.json;
    }
}

TEST(ShelfTabJson, TheTitleMayBeLeftOutButNotNull) {
    struct Case {
        std::string json;
        std::optional<ShelfTab> tab;
    };
    // A left-out title becomes the empty string in both forms, but a null is refused, which
    // differs from a saved tab, where null means no title.
    const Case cases[] = {
        {R"({"url":"u"})", ShelfTab{"u", ""}},
        {R"({"title":"t","url":"u"})", ShelfTab{"u", "t"}},
        {R"(["u"])", ShelfTab{"u", ""}},
        {R"(["u","t"])", ShelfTab{"u", "t"}},
        {R"({"url":"u","title":null})", std::nullopt},
        {R"(["u","t","x"])", std::nullopt},
        {R"({"title":"t"})", std::nullopt},
        {R"("u")", std::nullopt},
    };
    for (const auto& c : cases) {
        auto read = core::json::read_json_document_as<ShelfTab>(c.json);
        EXPECT_EQ(read ? std::optional<ShelfTab>(*read) : std::nullopt, c.tab) << c.json;
    }
    core::json::JsonWriter writer;
    write_shelf_tab_json(ShelfTab{"https://a", ""}, writer);
    // The empty title is written out, so a tab that was read without one gains the member when it
    // is written again.
    EXPECT_EQ(writer.text(), R"({"url":"https://a","title":""})");
}

TEST(IconRefJson, KindsByNameOrOneMemberObject) {
    core::json::JsonWriter writer;
    write_icon_ref_json(core::IconRef{core::IconKind::Builtin, "grid"}, writer);
    EXPECT_EQ(writer.text(), R"({"kind":"builtin","value":"grid"})");
    struct Case {
        std::string json;
        std::optional<core::IconRef> icon;
    };
    // Both members are required in either form, with no default for the value. The kind follows
    // the same pattern as a browser name: exact case, or an object with one null member.
    const Case cases[] = {
        {R"({"kind":"builtin","value":"grid"})", core::IconRef{core::IconKind::Builtin, "grid"}},
        {R"({"value":"x","kind":{"embedded":null}})", core::IconRef{core::IconKind::Embedded, "x"}},
        {R"(["builtin","grid"])", core::IconRef{core::IconKind::Builtin, "grid"}},
        {R"(["builtin"])", std::nullopt},
        {R"({"kind":"Builtin","value":"x"})", std::nullopt},
        {R"({"kind":"builtin"})", std::nullopt},
        {R"({"kind":"builtin","value":"x","size":1})", std::nullopt},
    };
    for (const auto& c : cases) {
        auto read = read_icon_ref_json(c.json);
        EXPECT_EQ(read ? std::optional<core::IconRef>(*read) : std::nullopt, c.icon) << c.json;
    }
}

TEST(ShelfTabs, EqualOnlyInTheSameOrderByteForByte) {
    const std::vector<ShelfTab> ab{{"https://a", "A"}, {"https://b", ""}};
    struct Case {
        std::string name;
        std::vector<ShelfTab> other;
        bool equal;
    };
    // Nothing is normalised before comparing: a trailing slash on the address or another letter
    // case in the title makes the lists differ, and so does swapping two tabs.
    const Case cases[] = {
        {"same", ab, true},
        {"other order", {ab[1], ab[0]}, false},
        {"shorter", {ab[0]}, false},
        {"title differs in case", {{"https://a", "a"}, ab[1]}, false},
        {"address differs", {{"https://a/", "A"}, ab[1]}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(shelf_tabs_equal(ab, c.other), c.equal) << c.name;
    // The second tab's empty title does not stop the list from passing. The lines below show that
    // shelf tabs have the same limits as stash tabs.
    EXPECT_TRUE(check_shelf_tabs(ab));
    EXPECT_FALSE(check_shelf_tabs(std::vector<ShelfTab>{}));
    EXPECT_FALSE(check_shelf_tabs(std::vector<ShelfTab>(201, ab[0])));
    EXPECT_FALSE(check_shelf_tabs(std::vector<ShelfTab>{{"https://a", std::string(301, 'x')}}));
}

TEST(StoredBrowserJson, ResultsLeaveOutWhatIsUnset) {
    core::BrowserCommandResult result;
    // A default result still writes its four required members, with zero counts and empty values.
    EXPECT_EQ(write_browser_command_result_json(result),
              R"({"changed_count":0,"skipped_count":0,"errors":[],"message":""})");
    // The values go by position, so they must follow the member order of the record: counts,
    // errors, message, clipboard text, stash id, three flags, tabs.
    result = {1,   2,    {"e1", "e\"2"}, "m",  "clip",
              "s", true, false,          true, {{"https://a", std::nullopt}, {"https://b", ""}}};
    // The false flag is written because it is set. The first tab has no title and writes none,
    // while the second has an empty one and writes it.
    EXPECT_EQ(
        write_browser_command_result_json(result),
        R"({"changed_count":1,"skipped_count":2,"errors":["e1","e\"2"],"message":"m","clipboard_text":"clip",)"
        R"("stash_id":"s","pinned":true,"muted":false,"matched":true,"tabs":[{"url":"https://a"},{"url":"https://b","title":""}]})");
    // Writing does not apply the tab rules: an empty list gives an empty array, although
    // check_stash_tabs would refuse it.
    EXPECT_EQ(write_saved_tabs_json(std::vector<core::BrowserSavedTab>{}), "[]");
    EXPECT_EQ(write_saved_tabs_json(std::vector<core::BrowserSavedTab>{{"https://a", "A"}}),
              R"([{"url":"https://a","title":"A"}])");
}

}  // namespace
}  // namespace ostrel::storage
