// Link stashing and the tab-set lookup on a real library: how a new set is named, when a link is added,
// a duplicate or a full set, and what the engine's lookup answers.
#include "browser/tab_sets.hpp"

#include <gtest/gtest.h>

#include "app/app_state.hpp"
#include "browser/browser_testing.hpp"
#include "browser/texts.hpp"
#include "codecs/memory_log.hpp"
#include "ostrel-storage/tab_sets.hpp"

namespace ostrel::desktop::browser {
namespace {

using testing::BrowserFixture;

// GoogleTest builds a new fixture object for each test, so no test sees links or log lines left by
// another.
class LinkStash : public ::testing::Test {
protected:
    BrowserFixture f;
    MemoryLog log;

    std::expected<StashedLink, UiError> stash(std::string_view url,
                                              std::optional<std::string_view> title = {},
                                              std::optional<std::string_view> into = {}) {
        // The lock lives only until the end of this statement, so a test can call set() right
        // after stash() without still holding the storage.
        return stash_link(*take_lock(f.storage), LinkToStash{url, title, into}, log);
    }
    std::optional<storage::TabSetRecord> set(std::string_view id) {
        auto loaded = storage::load_tab_set(*take_lock(f.storage), id);
        EXPECT_TRUE(loaded);
        // A failed load is reported by the expectation above and then reads as an absent set, so
        // the helper never dereferences an error.
        return loaded ? std::move(*loaded) : std::nullopt;
    }
};

TEST(LinkHostName, TheHostWithoutWww) {
    struct Case {
        std::string_view address, host;
    };
    const Case cases[] = {
        {"https://www.example.com/a?b#c", "example.com"},
        {"https://WWW.example.com/", "WWW.example.com"},
        {"http://user:pw@www2.example.com:8080?q", "user:pw@www2.example.com:8080"},
        {"https://www.", ""},
        {"https://www#x", "www"},
        {"https:///path", ""},
        {"https://a.b", "a.b"},
    };
    for (const auto& c : cases) EXPECT_EQ(link_host_name(c.address), c.host) << c.address;
}

TEST_F(LinkStash, ANewSetIsNamedFromTheTitleOrTheHost) {
    struct Case {
        std::string_view url;
        std::optional<std::string_view> title;
        std::string name;
        std::string stored_url;
        std::optional<std::string> stored_title;
    };
    // Longer than both limits: 500 characters are cut to 300 for the link's title, and that title
    // to 80 for the set's name.
    const std::string long_title(500, 'x');
    // The blank title holds only white space and a control character, so the host names the set.
    // In the Korean title the control character and the outer spaces go, while the inner space
    // stays. The last address has neither title nor host and is still stored, under an empty name.
    const Case cases[] = {
        {"  https://www.example.com/read \n", std::nullopt, "example.com", "https://www.example.com/read",
         std::nullopt},
        {"https://www.example.com/", " \t\x01\u00a0 ", "example.com", "https://www.example.com/",
         std::nullopt},
        {"https://WWW.example.com/", std::nullopt, "WWW.example.com", "https://WWW.example.com/",
         std::nullopt},
        {"https://me@www.example.com:8443/x", std::nullopt, "me@www.example.com:8443",
         "https://me@www.example.com:8443/x", std::nullopt},
        {"https://a/", "  읽을\x07 글  ", "읽을 글", "https://a/", "읽을 글"},
        {"https://a/", long_title, std::string(80, 'x'), "https://a/", std::string(300, 'x')},
        {"https:///nothing", std::nullopt, "", "https:///nothing", std::nullopt},
    };
    for (const auto& c : cases) {
        auto stashed = stash(c.url, c.title);
        ASSERT_TRUE(stashed) << c.url;
        EXPECT_EQ(stashed->display_name, c.name) << c.url;
        EXPECT_EQ(stashed->count, 1u) << c.url;
        EXPECT_TRUE(stashed->added) << c.url;
        // The id is a UUID in text form: 32 hex digits and 4 hyphens.
        EXPECT_EQ(stashed->id.size(), 36u) << c.url;
        auto stored = set(stashed->id);
        ASSERT_TRUE(stored) << c.url;
        EXPECT_EQ(stored->display_name, c.name) << c.url;
        // Compares the whole list, so the trimmed address, the cleaned title and the absence of
        // further links are checked together.
        EXPECT_EQ(stored->urls, (std::vector<storage::TabSetUrl>{{c.stored_url, c.stored_title}})) << c.url;
    }
}

TEST_F(LinkStash, RefusalsWriteNothing) {
    struct Case {
        std::string_view url;
        std::optional<std::string_view> into;
        std::string_view message;
    };
    // An empty `into` is still a set id, one that matches no set, and must not be taken as a
    // request for a new set.
    const Case cases[] = {
        {"ftp://example.com/", std::nullopt, "웹 주소만 담을 수 있습니다."},
        {"   ", std::nullopt, "웹 주소만 담을 수 있습니다."},
        {"https://a/\x01", std::nullopt, "웹 주소만 담을 수 있습니다."},
        {"https://a/", "", "링크 묶음을 찾지 못했습니다."},
        {"https://a/", "9f0c8a1e-0000-4000-8000-000000000001", "링크 묶음을 찾지 못했습니다."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stash(c.url, std::nullopt, c.into),
                  std::unexpected(plain_ui_error(text_row(texts::kTextRows, c.message))))
            << c.url;
    }
    // Nothing was stored before the loop, so an empty summary list shows that no refused link left
    // a set behind.
    EXPECT_TRUE(storage::load_tab_set_summaries(*take_lock(f.storage))->empty());
    // A refusal is an answer to the user, not a storage failure, so it is not logged.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(LinkStash, IntoASetDuplicatesAndTheLimit) {
    auto first = stash("https://a.example/", "A");
    ASSERT_TRUE(first);
    const std::string id = first->id;
    const auto updated_at = set(id)->updated_at;
    // The clock moves before each step so that a write would leave a later updated_at than the one
    // noted before it.
    f.advance_ms(5);

    // A trailing slash less is another link; the name stays.
    EXPECT_EQ(stash("https://a.example", "other", id), (StashedLink{id, "A", 2, true}));
    EXPECT_GT(set(id)->updated_at, updated_at);
    const auto after_add = set(id)->updated_at;
    f.advance_ms(5);
    // The same text again, with another title: nothing written, the stored title kept.
    EXPECT_EQ(stash("https://a.example/", "new title", id), (StashedLink{id, "A", 2, false}));
    // The clock has moved on 5 ms since the last write, so an equal time means the duplicate did
    // not store the set again.
    EXPECT_EQ(set(id)->updated_at, after_add);
    EXPECT_EQ(set(id)->urls[0].title, "A");

    // Up to 200 links; the 201st is refused, a duplicate in the full set still answered.
    for (int i = 2; i < 200; ++i) ASSERT_TRUE(stash("https://b.example/" + std::to_string(i), {}, id));
    EXPECT_EQ(set(id)->urls.size(), 200u);
    EXPECT_EQ(stash("https://c.example/", {}, id),
              std::unexpected(UiError{"한 묶음에는 링크를 200개까지 담을 수 있습니다.",
                                      false,
                                      std::nullopt,
                                      "browser.link_bundle_full",
                                      {text_arg("limit", "200")}}));
    // The duplicate search runs before the limit is tested, so this is answered as already held,
    // not refused as full.
    EXPECT_EQ(stash("https://a.example/", {}, id), (StashedLink{id, "A", 200, false}));
    EXPECT_EQ(set(id)->urls.size(), 200u);

    // The set most recently added to lists first.
    auto other = stash("https://d.example/");
    ASSERT_TRUE(other);
    f.advance_ms(5);
    ASSERT_TRUE(stash("https://e.example/", {}, other->id));
    f.advance_ms(5);
    EXPECT_FALSE(stash("https://c.example/2", {}, id));  // full: no change
    // The refused link came last, so had it touched its set, that set would now be listed first.
    EXPECT_EQ(storage::load_tab_set_summaries(*take_lock(f.storage))->front().id, other->id);
}

TEST_F(LinkStash, AStorageFailureIsTheStorageSentenceAndLogged) {
    // Without this table the set cannot be stored, while the address itself passes every check, so
    // the refusal must come from storage.
    f.execute("DROP TABLE tab_set_urls");
    auto refused = stash("https://a.example/");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, "저장소를 사용할 수 없습니다. 저장 위치와 여유 공간을 확인하세요");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].target, "storage");
}

TEST(TabSetLookup, AnswersAddressesOrAbsent) {
    BrowserFixture f;
    MemoryLog log;
    StoredTabSetLookup lookup(f.storage);
    // The addresses are stored against their alphabetical order, so the answer below can match
    // only if it keeps the stored positions.
    const storage::TabSetUrl urls[] = {{"https://2/", "two"}, {"https://1/", std::nullopt}};
    {
        // The block ends this hold of the storage before find_tab_set takes the lock itself.
        auto db = take_lock(f.storage);
        ASSERT_TRUE(storage::store_tab_set(*db, "set-a", "A", urls));
        ASSERT_TRUE(storage::store_tab_set(*db, "set-empty", "E", {}));
    }
    EXPECT_EQ(lookup.find_tab_set("set-a"), (std::vector<std::string>{"https://2/", "https://1/"}));
    // A set without links answers an empty list, which differs from nullopt, the answer for a set
    // that is not there.
    EXPECT_EQ(lookup.find_tab_set("set-empty"), std::vector<std::string>{});
    EXPECT_EQ(lookup.find_tab_set("set-b"), std::nullopt);
    ASSERT_TRUE(storage::delete_tab_set_row(*take_lock(f.storage), "set-a"));
    EXPECT_EQ(lookup.find_tab_set("set-a"), std::nullopt);

    // A failing library and a broken lock both read as absent.
    f.execute("DROP TABLE tab_set_urls");
    // This set was found a moment ago and has not been deleted, so its absence now comes from the
    // failing query.
    EXPECT_EQ(lookup.find_tab_set("set-empty"), std::nullopt);
    f.storage.mark_broken();
    EXPECT_EQ(lookup.find_tab_set("set-empty"), std::nullopt);
}

}  // namespace
}  // namespace ostrel::desktop::browser
