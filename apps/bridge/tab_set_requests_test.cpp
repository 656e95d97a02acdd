/*
 * Pins the text cleaning, the tab filter and the handlers' replies, running the handlers against a
 * database file in a temporary directory. Ids come from a counting source, so the expected ones
 * can be written out. The cases within one fixture test share the database, the id source and the
 * error sink, so their order matters.
 */
#include "bridge/tab_set_requests.hpp"

#include <gtest/gtest.h>

#include "bridge/bridge_testing.hpp"

namespace ostrel::bridge {
namespace {

// Takes a string and not a char, because "한" is three bytes in UTF-8.
std::string repeat(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

TEST(CleanText, TrimsThenDropsControlsThenCuts) {
    struct Case {
        std::string text;
        std::size_t limit;
        std::string cleaned;
    };
    // Limits count characters, not bytes: 81 of "한" are 243 bytes and are cut to 80 characters,
    // 240 bytes. White space inside the text survives unless it is also a control character, which
    // is why the tab and newline vanish while the spaces in "ab  cd" stay.
    const Case cases[] = {
        {"  Work  ", 80, "Work"},
        {"\u3000\u00a0Work\u2029", 80, "Work"},
        {"\a Work", 80, " Work"},  // the bell is no white space, so the trim stops at it
        {"a\tb\nc", 80, "abc"},
        {"a\u0085b", 80, "ab"},  // NEL is white space and a control character
        {"a\u009fb\u007f", 80, "ab"},
        {"   ", 80, ""},
        {"\x01\x02", 80, ""},
        {repeat("한", 81), 80, repeat("한", 80)},
        {repeat("x", 301), 300, repeat("x", 300)},
        {"ab  cd", 4, "ab  "},  // the cut may leave white space at the end
    };
    for (const auto& c : cases) EXPECT_EQ(clean_text(c.text, c.limit), c.cleaned) << c.text;
}

TEST(CleanIncomingTabs, KeepsSupportedAddressesAsReceived) {
    const std::string url_2048 = "https://" + std::string(2040, 'a');
    const std::vector<IncomingTab> tabs{
        {url_2048, "  Title "},
        {url_2048 + "a", std::nullopt},
        {" https://lead.space", std::nullopt},
        {"chrome://settings", "Settings"},
        {"https://b", "   "},
        {"https://c", ""},
        {"https://d", repeat("t", 301)},
        {"https://b", std::nullopt},
    };
    EXPECT_EQ(clean_incoming_tabs(tabs), (std::vector<storage::TabSetUrl>{{url_2048, "Title"},
                                                                          {"https://b", std::nullopt},
                                                                          {"https://c", std::nullopt},
                                                                          {"https://d", repeat("t", 300)},
                                                                          {"https://b", std::nullopt}}));
}

// Member order matters: `db` is given pointers to `clock` and `uuids` and a file under `dir`, so
// it is declared after them and destroyed before them.
class TabSetRequests : public ::testing::Test {
protected:
    testing::TempDir dir;
    testing::ManualClock clock;
    storage::testing::CountingUuids uuids;
    storage::Database db =
        *storage::open_database(dir / "ostrel.db", storage::DatabaseOptions{&clock, &uuids});
    MemorySink errors;
};

TEST_F(TabSetRequests, CountsAreCheckedBeforeCleaning) {
    const IncomingTab bad{"about:blank", std::nullopt};
    const IncomingTab good{"https://a", std::nullopt};
    struct Case {
        std::string name;
        std::vector<IncomingTab> tabs;
        BridgeReply reply;
    };
    // The 201 tabs are all unusable, so the reply shows which check runs first. The first save
    // that succeeds gets id 1 and the next id 2, because the three refusals before them return
    // without drawing one; moving a case changes the expected ids.
    const Case cases[] = {
        {"201 tabs", std::vector<IncomingTab>(201, bad), reply::Error{"탭이 너무 많습니다 (최대 200개)"}},
        {"no tabs", {}, reply::Error{"저장할 수 있는 탭이 없습니다"}},
        {"nothing usable", {bad, bad}, reply::Error{"저장할 수 있는 탭이 없습니다"}},
        {"200 tabs", std::vector<IncomingTab>(200, good),
         reply::Saved{"00000000-0000-4000-8000-000000000001", 200}},
        {"some dropped",
         {good, bad, good, bad, good},
         reply::Saved{"00000000-0000-4000-8000-000000000002", 3}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(handle_save_tab_set(db, SaveTabSetData{"n", c.tabs}, errors), c.reply) << c.name;
    // Refused requests leave no line; only storage failures are reported there.
    EXPECT_EQ(errors.bytes(), "");
}

TEST_F(TabSetRequests, ABlankNameBecomesTheDefault) {
    for (std::string name : {"", "   ", "\x01\x02"})
        ASSERT_TRUE(std::holds_alternative<reply::Saved>(
            handle_save_tab_set(db, SaveTabSetData{name, {{"https://a", std::nullopt}}}, errors)));
    // All three names must be equal, so the order in which the rows are joined does not matter.
    EXPECT_EQ(testing::query(db, "SELECT group_concat(display_name, '|') FROM tab_sets"),
              "저장한 탭|저장한 탭|저장한 탭");
}

TEST_F(TabSetRequests, StorageFailuresGoToStandardError) {
    // With the tables gone the connection still works but each handler's statement fails, which
    // leads all three into their storage error paths.
    ASSERT_TRUE(db.execute("DROP TABLE tab_set_urls"));
    ASSERT_TRUE(db.execute("DROP TABLE tab_sets"));
    EXPECT_EQ(handle_save_tab_set(db, SaveTabSetData{"n", {{"https://a", std::nullopt}}}, errors),
              BridgeReply(reply::Error{"저장하지 못했습니다"}));
    EXPECT_EQ(handle_list_tab_sets(db, errors), BridgeReply(reply::Error{"목록을 읽지 못했습니다"}));
    EXPECT_EQ(handle_delete_tab_set(db, DeleteTabSetData{"x"}, errors),
              BridgeReply(reply::Error{"지우지 못했습니다"}));
    // The sink gathers the lines of all three calls, so one comparison checks their text, number
    // and order.
    EXPECT_EQ(errors.bytes(),
              "ostrel-bridge: save failed: the local database could not be used\n"
              "ostrel-bridge: list failed: the local database could not be used\n"
              "ostrel-bridge: delete failed: the local database could not be used\n");
}

}  // namespace
}  // namespace ostrel::bridge
