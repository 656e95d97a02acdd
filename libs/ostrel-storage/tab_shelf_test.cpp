/*
 * Tests the shelf against a database opened in a temporary directory, with a clock the tests move
 * by hand. Entries are saved through the store itself or, where a stored row has to break the
 * rules, written straight into the table by the fixture. The results are compared both with what
 * the store loads and with the raw JSON of the row. Tables of cases cover the limits, the accepted
 * forms of an id, the paging and the difference between reading one entry and reading the list.
 */
#include "ostrel-storage/tab_shelf.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "ostrel-storage/browser_records_json.hpp"
#include "ostrel-storage/testing/storage_testing.hpp"

namespace ostrel::storage {
namespace {

constexpr std::int64_t kNow = 1'700'000'000'000;
// The letters in this id make its upper-case form a different text, so finding the row by that
// form shows that the key was made canonical.
const std::string kId = "0a1b2c3d-0000-4000-8000-00000000000f";

std::string repeat(std::string_view piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

// Puts a success and the kinds of error into one text, so a table of cases can name the expected
// result in a single column.
std::string outcome(const StorageResult<ShelfEntry>& result) {
    return result ? std::string("ok") : std::string(to_string(result.error().kind()));
}

TEST(ShelfTexts, NameThenNote) {
    // Each of these characters takes three bytes, so the name is 240 bytes long and passes only
    // when characters are counted.
    const std::string eighty = repeat("가", 80);
    struct Case {
        std::string name, note;
        bool ok;
    };
    // Sizes at the limit stand beside sizes one above it: 80 and 81 characters for the name, 2000
    // and 2001 for the note. The accepted note of 2000 Korean characters is 6000 bytes long.
    const Case cases[] = {
        {"Name", "", true},
        {eighty, "", true},
        {eighty + "a", "", false},
        {" " + repeat("a", 79) + " ", "", false},  // 81 before trimming
        {"   ", "", false},
        {"Name\n", "", false},
        {"Name\u009f", "", false},
        {"Name", repeat("한", 2000), true},
        {"Name", repeat("a", 2001), false},
        {"Name", "line\nbreak\r\nand\ttab", true},
        {"Name", "form\ffeed", false},
        {"Name", "delete\x7f", false},
        {"Name", "c1\u0080", false},
        {"Name", "ill\xc3", false},
        {"", "form\ffeed", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(check_shelf_texts(c.name, c.note), c.ok) << c.name << " / " << c.note;
}

class TabShelf : public ::testing::Test {
protected:
    // The order of these members matters: `db` is opened from `dir` and `clock`, so both must be
    // built before it, and they are destroyed after it.
    testing::TempDir dir;
    testing::ManualClock clock{kNow};
    Database db = testing::open_or_fail(dir / "ostrel.db", clock);
    const std::vector<ShelfTab> tabs{{"https://a", "First"}, {"https://b", ""}};

    std::int64_t rows() {
        auto stmt = db.prepare("SELECT COUNT(*) FROM tab_shelf");
        EXPECT_TRUE(stmt->single_row());
        // A count that cannot be read becomes -1, which no test expects.
        return stmt->int64_column(0).value_or(-1);
    }

    std::string stored_json(std::string_view id) {
        // The id is bound as it stands, without being made canonical, so the row is found only
        // when it was stored under exactly this text.
        auto stmt = db.prepare("SELECT entry_json FROM tab_shelf WHERE id = ?1");
        stmt->bind(1, id);
        EXPECT_TRUE(stmt->single_row());
        return stmt->text_column(0).value_or("?");
    }

    // Writes past the checks of `insert_shelf_entry`, so the JSON may be anything. The time goes
    // only into the column and need not agree with the one in the JSON.
    void put_row(std::string_view id, std::string_view json, std::int64_t created_at) {
        auto stmt = db.prepare("INSERT INTO tab_shelf (id, entry_json, created_at) VALUES (?1, ?2, ?3)");
        stmt->bind(1, id).bind(2, json).bind(3, created_at);
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(stmt->run());
    }
};

TEST_F(TabShelf, SavingChecksEverythingAndWritesNothingOnRefusal) {
    struct Case {
        std::string name;
        std::string id, given_name, note;
        std::vector<ShelfTab> tabs;
        std::string outcome, stored_name;
    };
    const std::vector<ShelfTab> one{{"https://a", "First"}};
    const Case cases[] = {
        {"a plain save", kId, "  Reading  ", "note", one, "ok", "Reading"},
        {"an id in braces", "{" + kId + "}", "N", "", one, "ok", "N"},
        {"an id of 32 digits", "0a1b2c3d00004000800000000000000f", "N", "", one, "ok", "N"},
        {"an id that is no UUID", "entry-1", "N", "", one, "InvalidBrowserData", ""},
        {"no tabs", kId, "N", "", {}, "InvalidBrowserData", ""},
        {"200 tabs", kId, "N", "", std::vector<ShelfTab>(200, one[0]), "ok", "N"},
        {"201 tabs", kId, "N", "", std::vector<ShelfTab>(201, one[0]), "InvalidBrowserData", ""},
        {"a space in an address", kId, "N", "", {{"https://a b", ""}}, "InvalidBrowserData", ""},
        {"not a web address", kId, "N", "", {{"javascript:alert(1)", ""}}, "InvalidBrowserData", ""},
        {"no name: the first title cut to 80",
         kId,
         " ",
         "",
         {{"https://a", repeat("제", 100)}},
         "ok",
         repeat("제", 80)},
        {"no name, no title: the address cut to 80",
         kId,
         "",
         "",
         {{"https://" + repeat("a", 100), ""}},
         "ok",
         ("https://" + repeat("a", 100)).substr(0, 80)},
        {"no name, a blank title: the address", kId, "", "", {{"https://a", "   "}}, "ok", "https://a"},
        {"no name: the first title trimmed", kId, "", "", {{"https://a", "  Title  "}}, "ok", "Title"},
        {"a name over 80 before trimming is trimmed first", kId, " " + repeat("a", 80) + " ", "", one, "ok",
         repeat("a", 80)},
        {"a trailing line feed is trimmed away", kId, "Name\n", "", one, "ok", "Name"},
        {"a control character inside the name", kId, "Na\x01me", "", one, "InvalidBrowserData", ""},
        {"a note of 2000 with breaks and tabs", kId, "N", repeat("a\r\n\t", 500), one, "ok", "N"},
        {"a note with a form feed", kId, "N", "a\fb", one, "InvalidBrowserData", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one id, so a row left by an earlier case would turn the next save into a
        // repeat or a conflict.
        ASSERT_TRUE(db.execute("DELETE FROM tab_shelf"));
        auto saved = insert_shelf_entry(db, c.id, c.given_name, c.note, c.tabs, core::BrowserKind::Chrome);
        EXPECT_EQ(outcome(saved), c.outcome);
        // A refused save must leave the table empty, not just return an error.
        EXPECT_EQ(rows(), c.outcome == "ok" ? 1 : 0);
        if (!saved) continue;
        EXPECT_EQ(saved->id, kId);  // kept in the canonical form
        EXPECT_EQ(saved->name, c.stored_name);
        EXPECT_EQ(saved->created_at, kNow);
        // Loading by the canonical id shows that the braces and the missing hyphens of the given
        // forms did not reach the key.
        EXPECT_EQ(testing::ok(load_shelf_entry(db, kId)), *saved);
    }
}

TEST_F(TabShelf, SavingTheSameAgainIsHarmlessAndOtherContentIsRefused) {
    auto first = testing::ok(insert_shelf_entry(db, kId, "Name", "note", tabs, std::nullopt));
    // Pins the stored text to the letter: the order of the members, an empty title kept as text,
    // and null for a missing source and opening time.
    EXPECT_EQ(
        stored_json(kId),
        fmt::format(
            R"({{"id":"{}","name":"Name","note":"note","tabs":[{{"url":"https://a","title":"First"}},)"
            R"({{"url":"https://b","title":""}}],"source":null,"created_at":{},"last_opened_at":null}})",
            kId, kNow));
    // With the clock moved, an entry built anew would carry a later creation time and differ from
    // `first`.
    clock.advance(5000);
    // The same content under any form of the id gives the first entry back, its time unchanged.
    EXPECT_EQ(testing::ok(insert_shelf_entry(db, "urn:uuid:" + kId, " Name ", "note", tabs, std::nullopt)),
              first);
    struct Case {
        std::string name;
        std::string given_name, note;
        std::vector<ShelfTab> tabs;
        std::optional<core::BrowserKind> source;
    };
    // Each row differs from the first save in one thing only, so each refusal shows that this one
    // thing is compared.
    const Case changed[] = {
        {"another name", "Other", "note", tabs, std::nullopt},
        {"another note", "Name", "note!", tabs, std::nullopt},
        {"tabs in another order", "Name", "note", {tabs[1], tabs[0]}, std::nullopt},
        {"a source", "Name", "note", tabs, core::BrowserKind::Edge},
    };
    for (const auto& c : changed) {
        auto again = insert_shelf_entry(db, kId, c.given_name, c.note, c.tabs, c.source);
        EXPECT_EQ(outcome(again), "InvalidBrowserData") << c.name;
    }
    // The refused saves have changed nothing in the stored entry and added no row.
    EXPECT_EQ(testing::ok(load_shelf_entry(db, kId)), first);
    EXPECT_EQ(rows(), 1);
}

TEST_F(TabShelf, PagesOfFiftyNewestFirst) {
    {
        // The saves open no transaction of their own, so all 120 can run inside this one and are
        // committed together before the pages are read.
        auto tx = db.begin();
        for (int i = 0; i < 120; ++i) {
            // Entries 118 and 119 both get kNow + 59, and the list must still put e119 first.
            clock.set(kNow + i / 2);  // pairs share a time: the later insert comes first
            auto id = fmt::format("00000000-0000-4000-8000-{:012}", i);
            ASSERT_TRUE(insert_shelf_entry(db, id, fmt::format("e{}", i), "", tabs, core::BrowserKind::Edge));
        }
        ASSERT_TRUE(tx->commit());
    }
    struct Case {
        std::uint32_t offset;
        std::size_t size;
        std::string first, last;
    };
    // Skipping 50 passes over e119 to e70, so the second page starts at e69. The last offset is
    // too large for a signed 32-bit number and must give an empty page, not an error.
    const Case cases[] = {{0, 50, "e119", "e70"}, {50, 50, "e69", "e20"}, {100, 20, "e19", "e0"},
                          {119, 1, "e0", "e0"},   {120, 0, "", ""},       {4'000'000'000u, 0, "", ""}};
    for (const auto& c : cases) {
        auto page = testing::ok(list_shelf_entries(db, c.offset));
        ASSERT_EQ(page.size(), c.size) << c.offset;
        // `front` and `back` need at least one entry.
        if (page.empty()) continue;
        EXPECT_EQ(page.front().name, c.first) << c.offset;
        EXPECT_EQ(page.back().name, c.last) << c.offset;
    }
}

TEST_F(TabShelf, WhatEachReadingChecks) {
    const std::string good_tabs = R"([{"url":"https://a","title":"A"}])";
    // Source and opening time are left out, and the sound entry still loads, so the reader does
    // not require them. The name goes into the JSON unescaped: the case written `N\\n` puts a
    // backslash and an n there, which the JSON reader turns into a line feed.
    auto entry = [](std::string_view name, std::string_view tabs) {
        return fmt::format(R"({{"id":"{}","name":"{}","note":"","tabs":{},"created_at":1}})", kId, name,
                           tabs);
    };
    struct Case {
        std::string name, json;
        std::string one, list;  // outcomes of loading the entry and of listing
    };
    const Case cases[] = {
        {"a sound entry", entry("N", good_tabs), "ok", "ok"},
        {"an unknown member", R"({"pinned":true})", "Corrupt", "Corrupt"},
        {"no tabs", entry("N", "[]"), "InvalidBrowserData", "InvalidBrowserData"},
        {"a bad tab", entry("N", R"([{"url":"ftp://a"}])"), "InvalidBrowserData", "InvalidBrowserData"},
        // The name and note rules hold for one entry, not for the list.
        {"a blank name", entry("  ", good_tabs), "InvalidBrowserData", "ok"},
        {"a name with a line feed", entry("N\\n", good_tabs), "InvalidBrowserData", "ok"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(db.execute("DELETE FROM tab_shelf"));
        // The row goes in under a valid key, so the differences between the cases come from the
        // JSON alone.
        put_row(kId, c.json, 1);
        auto one = load_shelf_entry(db, kId);
        EXPECT_EQ(one ? std::string("ok") : std::string(to_string(one.error().kind())), c.one);
        auto list = list_shelf_entries(db, 0);
        EXPECT_EQ(list ? std::string("ok") : std::string(to_string(list.error().kind())), c.list);
        // An entry that fails its reading can be neither edited nor marked, only deleted.
        if (c.one != "ok") {
            // The new name and note are valid, so the refusal can only come from the stored entry,
            // which is loaded before anything is written.
            EXPECT_FALSE(edit_shelf_entry(db, kId, "New", ""));
            EXPECT_FALSE(mark_shelf_entry_opened(db, kId));
            EXPECT_EQ(stored_json(kId), c.json);
        }
    }
    // An id without a row is a success with no entry, unlike a row that fails its checks.
    EXPECT_EQ(testing::ok(load_shelf_entry(db, "00000000-0000-4000-8000-000000000000")), std::nullopt);
}

TEST_F(TabShelf, EditMarkAndDelete) {
    auto saved = testing::ok(insert_shelf_entry(db, kId, "Name", "note", tabs, core::BrowserKind::Chrome));

    // The name is checked as given (a trailing line feed is refused) and stored trimmed.
    EXPECT_EQ(edit_shelf_entry(db, kId, "Renamed\n", "").error().kind(),
              StorageErrorKind::InvalidBrowserData);
    EXPECT_EQ(edit_shelf_entry(db, kId, "Renamed", "a\fb").error().kind(),
              StorageErrorKind::InvalidBrowserData);
    // The id in braces finds the row saved under the plain form. The name loses its outer spaces,
    // while the note keeps its own.
    auto edited = testing::ok(edit_shelf_entry(db, "{" + kId + "}", "  Renamed ", " new note "));
    ASSERT_TRUE(edited);
    // Starting from the saved entry and changing two fields shows that the edit left tabs, source
    // and creation time alone.
    ShelfEntry expected = saved;
    expected.name = "Renamed";
    expected.note = " new note ";
    EXPECT_EQ(*edited, expected);
    EXPECT_EQ(testing::ok(load_shelf_entry(db, kId)), expected);

    // The step of 777 tells the opening time apart from the creation time, which must stay at
    // kNow.
    clock.advance(777);
    ASSERT_TRUE(mark_shelf_entry_opened(db, kId));
    expected.last_opened_at = kNow + 777;
    EXPECT_EQ(testing::ok(load_shelf_entry(db, kId)), expected);
    // Parses the raw text of the row, so the opening time is shown to be in the JSON itself.
    EXPECT_EQ(read_shelf_entry_json(stored_json(kId)), expected);

    const std::string absent = "00000000-0000-4000-8000-000000000000";
    // For an id without an entry, editing gives none, marking succeeds and deleting says false;
    // none of them is an error.
    EXPECT_EQ(testing::ok(edit_shelf_entry(db, absent, "N", "")), std::nullopt);
    EXPECT_TRUE(mark_shelf_entry_opened(db, absent));
    EXPECT_EQ(testing::ok(delete_shelf_entry(db, absent)), false);
    EXPECT_EQ(testing::ok(delete_shelf_entry(db, "0A1B2C3D-0000-4000-8000-00000000000F")), true);
    EXPECT_EQ(rows(), 0);
}

}  // namespace
}  // namespace ostrel::storage
